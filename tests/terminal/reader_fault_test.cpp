// Terminal faults under a running reader: the ending and the crash signals
// and those that end nothing, a suspension with Ctrl-Z and the resumption, a
// standard input that reaches its end, the terminal closed under the reader,
// and what an idle reader costs. The reader is one bound for these tests from
// a small manuscript.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/bound_reader.h"
#include "harness/program_emulator.h"
#include "harness/pty_program.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// 200 lines "Line N of the book", no sections: the reader opens on its page.
std::string FaultReader() {
  static ScratchFolder folder("reader_fault");
  static const std::string path = [] {
    std::string source = "@title Faults\n";
    for (int n = 1; n <= 200; ++n) source += "Line " + std::to_string(n) + " of the book\n";
    return BindReader(folder.path, "book", source);
  }();
  return path;
}

bool PageShows(const VtermScreen& s, int line) {
  return s.alternateScreen() && s.RowText(2).rfind("Line " + std::to_string(line) + " ", 0) == 0 &&
         s.RowText(s.rows()).find("<Q>uit") != std::string::npos;
}

void ExpectTerminalGivenBack(const PtyProgram& reader) {
  EXPECT_EQ(reader.TerminalModes(), reader.TerminalModesAtStart());
  EXPECT_FALSE(reader.screen().alternateScreen());
  EXPECT_TRUE(reader.screen().cursorVisible());
}

void ExpectEndedWithTheTerminalRestored(std::initializer_list<int> signals) {
  ASSERT_FALSE(FaultReader().empty());
  for (int signal : signals) {
    SCOPED_TRACE(strsignal(signal));
    PtyProgram reader({FaultReader()});
    ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return PageShows(s, 1); }));
    reader.Signal(signal);
    EXPECT_EQ(reader.WaitForExit(), 128 + signal);
    ExpectTerminalGivenBack(reader);
  }
}

TEST(ReaderFaults, EndingSignalsEndTheReaderWithTheTerminalRestored) {
  ExpectEndedWithTheTerminalRestored(
      {SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO, SIGPWR});
}

TEST(ReaderFaults, RealTimeSignalsEndTheReaderWithTheTerminalRestored) {
  const std::string limit = EmulatorLimit(
      "ends at SIGRTMIN without passing it to the program's handler and hands SIGRTMAX on to it "
      "as another signal");
  if (!limit.empty()) GTEST_SKIP() << limit;
  ExpectEndedWithTheTerminalRestored({SIGRTMIN, SIGRTMAX});
}

// The status a process of this build ends with when `signal` reaches it with
// the actions it starts with (the default, or a sanitizer's handler).
int StatusWithoutTheReadersHandler(int signal) {
  const pid_t child = fork();
  if (child == 0) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    raise(signal);
    _exit(0);
  }
  int raw = 0;
  waitpid(child, &raw, 0);
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

// A crash signal gives the terminal back too, and the reader then ends as it
// would have without its handler (killed by the signal, with a core dump
// where core dumps are on). No core file is written here.
TEST(ReaderFaults, CrashSignalsGiveTheTerminalBackAndEndTheReaderAsTheyWould) {
  ASSERT_FALSE(FaultReader().empty());
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS, SIGXCPU}) {
    SCOPED_TRACE(strsignal(signal));
    std::vector<std::string> command = {"/usr/bin/prlimit", "--core=0"};
    for (std::string& part : EmulatedCommand({FaultReader()})) command.push_back(part);
    PtyProgram reader(command);
    ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return PageShows(s, 1); }));
    reader.Signal(signal);
    EXPECT_EQ(reader.WaitForExit(), StatusWithoutTheReadersHandler(signal));
    ExpectTerminalGivenBack(reader);
  }
}

// Signals that do not end a process leave the reader reading.
TEST(ReaderFaults, SignalsThatEndNothingLeaveTheReaderReading) {
  ASSERT_FALSE(FaultReader().empty());
  PtyProgram reader({FaultReader()});
  ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return PageShows(s, 1); }));
  for (int signal : {SIGWINCH, SIGCHLD, SIGURG, SIGPIPE}) reader.Signal(signal);
  reader.Type(xterm::kDown);
  EXPECT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return PageShows(s, 2); }));
  EXPECT_TRUE(reader.Running());
  reader.Type("q");
  EXPECT_EQ(reader.WaitForExit(), 0);
  ExpectTerminalGivenBack(reader);
}

TEST(ReaderFaults, SuspendedWithCtrlZTheTerminalIsTheUsersAndResumedThePageIsBack) {
  ASSERT_FALSE(FaultReader().empty());
  PtyProgram reader({FaultReader()});
  ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return PageShows(s, 1); }));
  reader.Type(std::string(xterm::kPageDown) + std::string(xterm::kDown));  // line 24 on top
  ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return PageShows(s, 24); }));

  reader.Type(xterm::kCtrlZ);
  ASSERT_TRUE(reader.WaitForStop());
  reader.WaitQuiet();
  ExpectTerminalGivenBack(reader);

  reader.Signal(SIGCONT);
  EXPECT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return PageShows(s, 24); }))
      << reader.screen().RowText(2);
  EXPECT_TRUE(reader.screen().RowText(24).rfind("Line 46 ", 0) == 0);
  reader.Type(xterm::kDown);  // keys are read again
  EXPECT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return PageShows(s, 25); }));
  reader.Type("q");
  EXPECT_EQ(reader.WaitForExit(), 0);
  ExpectTerminalGivenBack(reader);
}

// An idle reader waits in the system, not in a loop: under 1% of a processor
// over five seconds (processor ticks from /proc).
TEST(ReaderFaults, AnIdleReaderUsesNoProcessor) {
  ASSERT_FALSE(FaultReader().empty());
  PtyProgram reader({FaultReader()});
  ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return PageShows(s, 1); }));
  reader.WaitQuiet();
  const long before = reader.ProcessorTicks();
  const Clock::time_point start = Clock::now();
  reader.WaitQuiet(5000);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const long used = reader.ProcessorTicks() - before;
  ASSERT_GE(before, 0);
  EXPECT_LT(static_cast<double>(used), 0.01 * seconds * static_cast<double>(sysconf(_SC_CLK_TCK)))
      << used << " ticks in " << seconds << " s";
  reader.Type("q");
  EXPECT_EQ(reader.WaitForExit(), 0);
}

// ---- Standard input and output on two terminals of their own ----

// The reader with its standard input on one pseudo-terminal and its output
// on another, its controlling terminal, so that each can go away alone.
class SplitTerminals {
 public:
  explicit SplitTerminals(const std::string& program) {
    inputMaster_ = OpenMaster();
    outputMaster_ = OpenMaster();
    const std::string inputName = ptsname(inputMaster_);
    const std::string outputName = ptsname(outputMaster_);
    pid_ = fork();
    if (pid_ == 0) RunChild(program, inputName, outputName);
    fcntl(outputMaster_, F_SETFL, fcntl(outputMaster_, F_GETFL) | O_NONBLOCK);
  }
  ~SplitTerminals() {
    if (pid_ > 0 && status_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    CloseInput();
    CloseOutput();
  }

  // Reads the output until it holds `text`.
  bool WaitForOutput(const std::string& text) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kGenerousTimeoutMs);
    while (output_.find(text) == std::string::npos) {
      if (Clock::now() > deadline) return false;
      Pump(50);
    }
    return true;
  }

  // The exit status (128 + the signal for one a signal ended), or -1 when the
  // program has not ended within the time.
  int WaitForExit() {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kGenerousTimeoutMs);
    while (status_ < 0 && Clock::now() < deadline) {
      int raw = 0;
      if (waitpid(pid_, &raw, WNOHANG) == pid_) {
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      } else {
        Pump(20);
      }
    }
    return status_;
  }

  void CloseInput() {
    if (inputMaster_ >= 0) close(inputMaster_);
    inputMaster_ = -1;
  }
  void CloseOutput() {
    if (outputMaster_ >= 0) close(outputMaster_);
    outputMaster_ = -1;
  }

 private:
  static int OpenMaster() {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return -1;
    return master;
  }

  [[noreturn]] static void RunChild(const std::string& program, const std::string& inputName,
                                    const std::string& outputName) {
    setsid();
    const int output = open(outputName.c_str(), O_RDWR);  // becomes the controlling terminal
    const int input = open(inputName.c_str(), O_RDWR | O_NOCTTY);
    if (output < 0 || input < 0) _exit(126);
    ioctl(output, TIOCSCTTY, 0);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ioctl(output, TIOCSWINSZ, &size);
    ioctl(input, TIOCSWINSZ, &size);
    dup2(input, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    std::vector<std::string> command = EmulatedCommand({program});
    std::vector<char*> argv;
    for (std::string& part : command) argv.push_back(part.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }

  void Pump(int timeoutMs) {
    if (outputMaster_ < 0) {
      usleep(static_cast<useconds_t>(timeoutMs) * 1000);
      return;
    }
    pollfd fd{outputMaster_, POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) <= 0) return;
    char buffer[4096];
    for (ssize_t n; (n = read(outputMaster_, buffer, sizeof buffer)) > 0;) {
      output_.append(buffer, static_cast<size_t>(n));
    }
  }

  int inputMaster_ = -1;
  int outputMaster_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
  std::string output_;
};

// The keyboard's terminal goes away while the reader waits for a key: its
// standard input reaches the end. The reader ends (status 1) instead of
// reading nothing again and again.
TEST(ReaderFaults, StandardInputAtItsEndEndsTheReader) {
  ASSERT_FALSE(FaultReader().empty());
  SplitTerminals reader(FaultReader());
  ASSERT_TRUE(reader.WaitForOutput("<Q>uit"));
  reader.CloseInput();
  EXPECT_EQ(reader.WaitForExit(), 1);
}

// The whole terminal closes under the reader (the window is closed): the
// reader gets its hangup and ends.
TEST(ReaderFaults, TheTerminalClosedUnderTheReaderEndsIt) {
  ASSERT_FALSE(FaultReader().empty());
  SplitTerminals reader(FaultReader());
  ASSERT_TRUE(reader.WaitForOutput("<Q>uit"));
  reader.CloseOutput();
  EXPECT_EQ(reader.WaitForExit(), 128 + SIGHUP);
}

}  // namespace
