// A program run on a pseudo-terminal of a given size, its output fed to an
// emulated terminal (libvterm) that tests read back cell by cell. Keys are
// typed as xterm sends them. Waiting is for a text or a condition on the
// screen, or for the output to go quiet, always with a generous time limit
// that only guards against a hang: no test depends on how fast things are.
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
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "harness/vterm_screen.h"

// Keys as xterm sends them (normal cursor-key mode).
namespace xterm {
inline constexpr std::string_view kUp = "\x1b[A", kDown = "\x1b[B", kRight = "\x1b[C",
                                  kLeft = "\x1b[D", kHome = "\x1b[H", kEnd = "\x1b[F",
                                  kPageUp = "\x1b[5~", kPageDown = "\x1b[6~", kInsert = "\x1b[2~",
                                  kDelete = "\x1b[3~", kCtrlPageUp = "\x1b[5;5~",
                                  kCtrlPageDown = "\x1b[6;5~", kShiftTab = "\x1b[Z",
                                  kShiftF3 = "\x1b[1;2R", kF1 = "\x1bOP", kF10 = "\x1b[21~",
                                  kEsc = "\x1b", kEnter = "\r", kBackspace = "\x7f",
                                  kCtrlC = "\x03", kCtrlZ = "\x1a";
}  // namespace xterm

inline constexpr int kGenerousTimeoutMs = 20000;

struct PtyOptions {
  int rows = 25;
  int columns = 80;
  std::string term = "xterm-256color";
  // "NAME=value" entries set for the program (over TERM, LANG, LC_ALL too);
  // NO_COLOR, COLORTERM, COLUMNS and LINES are removed from the inherited
  // environment.
  std::vector<std::string> environment = {};
  bool inputFromNull = false;  // standard input is /dev/null, not the terminal
  bool outputToPipe = false;   // standard output is a pipe, read by PipedOutput
  // Standard input is a terminal of its own, which EndInput takes away.
  bool inputOnOwnTerminal = false;
  // What the terminal shows before the program starts (the user's screen).
  std::string shownBefore = {};
};

class PtyProgram {
 public:
  PtyProgram(std::vector<std::string> arguments, PtyOptions options = {});
  ~PtyProgram();  // kills the program if it still runs
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  void Type(std::string_view bytes);
  // Closes the input terminal of inputOnOwnTerminal: the program's standard
  // input reaches its end.
  void EndInput();
  // Writes to the terminal as the next program on it would (a shell after
  // the program has ended), and lets the emulator show it.
  void ShowOnTerminal(std::string_view bytes);
  // Gives the terminal a new size: the kernel sends SIGWINCH to the program,
  // and so does this, and the emulated screen takes the size too.
  void Resize(int rows, int columns);
  bool WaitForText(std::string_view text, int timeoutMs = kGenerousTimeoutMs);
  bool WaitUntil(const std::function<bool(const VtermScreen&)>& condition,
                 int timeoutMs = kGenerousTimeoutMs);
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

  const VtermScreen& screen() const { return screen_; }
  // Everything the program has written to the terminal so far.
  const std::string& output() const { return output_; }
  std::string PipedOutput();

  // The terminal's settings in the form of `stty -g`.
  std::string TerminalModes() const;
  const std::string& TerminalModesAtStart() const { return modesAtStart_; }

 private:
  void Pump(int timeoutMs);

  VtermScreen screen_;
  int master_ = -1;
  int slave_ = -1;  // kept open so that the terminal's settings outlive the program
  int pipe_ = -1;
  int inputMaster_ = -1;
  pid_t pid_ = -1;      // the session leader, whose status is the program's
  pid_t program_ = -1;  // the program itself
  int status_ = -1;
  std::string output_;
  std::string modesAtStart_;
};

// The DEC private modes (CSI ? n h / l) that `bytes` set or reset, each with
// the state the last of them left it in.
std::map<int, bool> LastPrivateModes(std::string_view bytes);

// The style number of the last cursor style sequence (DECSCUSR, CSI n SP q)
// in `bytes`, or -1 when there is none.
int LastCursorStyle(std::string_view bytes);

// The path of a program built next to the tests, from READER_BINARY_DIR.
std::string BuiltProgram(std::string_view relativePath);
