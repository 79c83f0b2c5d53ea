// A program run on a pseudo-terminal of a given size, its output fed to an
// emulated terminal (libvterm) that is read back cell by cell. Keys are typed
// as bytes (xterm's, see xterm_keys.h) or pressed as the emulated terminal
// sends them in the modes the program set. Waiting is for a text or a
// condition on the screen, or for the output to go quiet, always with a time
// limit that only guards against a hang: no test depends on how fast things
// are.
//
//   PtyProgram reader({ReaderPath()}, {.rows = 25});
//   ASSERT_TRUE(reader.WaitForText("Contents"));
//   reader.Type(xterm::kDown);
//   reader.WaitQuiet();
//   EXPECT_EQ(reader.screen().Cell(3, 1).character, U'C');
//   EXPECT_EQ(reader.screen().Cell(1, 1).background, 4);  // terminal colour 4: blue
//   reader.Type("q");
//   EXPECT_EQ(reader.WaitForExit(), 0);
//   EXPECT_EQ(reader.TerminalModes(), reader.TerminalModesAtStart());
//
// A measurement (PtyOptions::timeOutput) times the answer to a key instead:
//
//   reader.Press(VTERM_KEY_PAGEDOWN);
//   Burst answer = reader.Settle(SteadyClock::now(), changed, 100, 15000);
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harness/output_timeline.h"
#include "harness/vterm_screen.h"
#include "harness/xterm_keys.h"

inline constexpr int kGenerousTimeoutMs = 20000;

struct PtyOptions {
  int rows = 25;
  int columns = 80;
  // The pseudo-terminal reports its size as 0 x 0, as some serial lines and
  // containers do (the emulated screen is still rows x columns).
  bool reportsNoSize = false;
  std::string term = "xterm-256color";
  // "NAME=value" entries set for the program (over TERM, LANG, LC_ALL too);
  // NO_COLOR, COLORTERM, COLUMNS and LINES are removed from the inherited
  // environment.
  std::vector<std::string> environment = {};
  // Further names removed from the inherited environment ("LESS*": every
  // name that begins so).
  std::vector<std::string> removedEnvironment = {};
  bool inputFromNull = false;  // standard input is /dev/null, not the terminal
  bool outputToPipe = false;   // standard output is a pipe, read by PipedOutput
  // Standard input is a terminal of its own, which EndInput takes away.
  bool inputOnOwnTerminal = false;
  // The folder the program starts in; empty: the tests' own.
  std::string workingDirectory = {};
  // What the terminal shows before the program starts (the user's screen).
  std::string shownBefore = {};
  // The program in a foreground process group of its own under a session
  // leader, so that Ctrl-Z and SIGTSTP stop it as under a shell. Off, the
  // program leads the session itself: one process fewer to start, what a
  // measurement of the start-up wants.
  bool jobControl = true;
  // For measuring: the time of every read of the output is kept, for Settle.
  bool timeOutput = false;
};

using ScreenCondition = std::function<bool(const VtermScreen&)>;

class PtyProgram {
 public:
  // A program for another machine runs under its emulator (program_emulator.h).
  PtyProgram(std::vector<std::string> arguments, PtyOptions options = {});
  ~PtyProgram();  // kills the program if it still runs
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  void Type(std::string_view bytes);
  // Types the key as the emulated terminal sends it in its current modes.
  void Press(VTermKey key);
  // Presses the key `times` times, all in one write, as a burst of keys
  // arrives (a key held down, a paste).
  void Press(VTermKey key, int times);
  // Closes the input terminal of inputOnOwnTerminal: the program's standard
  // input reaches its end.
  void EndInput();
  // Writes to the terminal as the next program on it would (a shell after
  // the program has ended), and lets the emulator show it.
  void ShowOnTerminal(std::string_view bytes);
  // Types as much of `bytes` as the program takes within the time and
  // returns how many bytes that was (fewer when it has stopped reading).
  size_t Type(std::string_view bytes, int timeoutMs);
  // Gives the terminal a new size: the kernel sends SIGWINCH to the program,
  // and so does this, and the emulated screen takes the size too.
  void Resize(int rows, int columns);
  // Bytes typed that the program has not read yet, as far as the terminal's
  // input queue holds them (the kernel keeps up to some 16 KB more in front
  // of it, which this does not count).
  int UnreadInput() const;
  bool WaitForText(std::string_view text, int timeoutMs = kGenerousTimeoutMs);
  bool WaitUntil(const ScreenCondition& condition, int timeoutMs = kGenerousTimeoutMs);
  // Returns once nothing has come out for `quietMs`.
  void WaitQuiet(int quietMs = 150, int timeoutMs = kGenerousTimeoutMs);
  // The exit status, 128 + the signal for a program a signal ended, -1 when
  // it has not ended within the time.
  int WaitForExit(int timeoutMs = kGenerousTimeoutMs);
  // Sends a signal to the program.
  void Signal(int signal);
  bool Running();
  // True once the program is stopped (after Ctrl-Z or SIGTSTP).
  bool WaitForStop(int timeoutMs = kGenerousTimeoutMs);
  // Processor time the program has used so far, in clock ticks.
  long ProcessorTicks() const;
  // The program's process id (not the session leader's), -1 when unknown.
  pid_t ProgramId() const { return program_; }
  // The largest resident set the kernel counted for the program, in KiB,
  // once it has ended; -1 before.
  long PeakMemoryKiB() const { return peakKiB_; }

  // Measuring, with PtyOptions::timeOutput. Settle takes in output until
  // `ready` holds and then until nothing more has come for `quietMs`, and
  // counts what came from `since` on (started() for the start-up). The
  // screen is looked at only in a pause of the output, so that reading it
  // never delays taking in (and timing) what comes next.
  SteadyClock::time_point started() const { return started_; }
  Burst Settle(SteadyClock::time_point since, const ScreenCondition& ready, int quietMs,
               int limitMs);
  // Takes in output for `milliseconds`, without looking at it.
  void PumpFor(int milliseconds);

  const VtermScreen& screen() const { return screen_; }
  // Everything the program has written to the terminal so far.
  const std::string& output() const { return output_; }
  std::string PipedOutput();

  // The terminal's settings in the form of `stty -g`.
  std::string TerminalModes() const;
  const std::string& TerminalModesAtStart() const { return modesAtStart_; }

 private:
  // Takes in whatever comes within `timeoutMs`; true when something came.
  bool Pump(int timeoutMs);

  VtermScreen screen_;
  int master_ = -1;
  int slave_ = -1;  // kept open so that the terminal's settings outlive the program
  int pipe_ = -1;
  int inputMaster_ = -1;
  int report_ = -1;     // from the session leader: the program's id, at its end its peak memory
  pid_t pid_ = -1;      // the program, or the session leader whose status is the program's
  pid_t program_ = -1;  // the program itself
  int status_ = -1;
  long peakKiB_ = -1;
  std::string output_;
  std::string modesAtStart_;
  SteadyClock::time_point started_;
  std::optional<OutputTimeline> timeline_;
};
