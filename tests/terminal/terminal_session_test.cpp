// The terminal session's way out under a signal, in a child process on a
// pseudo-terminal of its own: the undo bytes reach the terminal, its settings
// come back, and the child then ends as the signal makes it end. A crash is
// compared with the same crash in a child without a session, so the test
// holds with and without the sanitizers' own handlers.
#include "console/terminal/terminal_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

constexpr char kEnter[] = "<enter>";
constexpr char kUndo[] = "<undo>";
constexpr char kWentOn[] = "<went on>";
constexpr int kChildFailed = 90;

// The wait status, as a shell shows it: the exit status, or 128 + the signal.
int ShownStatus(int raw) {
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

// A pseudo-terminal whose slave stays open here, so that its settings can be
// read after the child has ended.
struct Pty {
  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) {
      slavePath = ptsname(master);
      slave = open(slavePath.c_str(), O_RDWR | O_NOCTTY);
    }
  }
  ~Pty() {
    close(master);
    close(slave);
  }
  // What the terminal has been sent, read until nothing more comes within
  // `waitMs`.
  std::string Waiting(int waitMs = 0) const {
    std::string output;
    char buffer[256];
    pollfd terminal{master, POLLIN, 0};
    while (poll(&terminal, 1, waitMs) > 0) {
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      output.append(buffer, static_cast<size_t>(n));
    }
    return output;
  }
  int master = -1;
  int slave = -1;
  std::string slavePath;
};

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

using Fault = void (*)(int signal);

void Raise(int signal) {
  raise(signal);
}

void ReadUnmappedMemory(int) {
  volatile uintptr_t unmapped = 16;  // the first page is never mapped
  [[maybe_unused]] int value = *reinterpret_cast<volatile int*>(unmapped);
}

void ExecuteATrap(int) {
  __builtin_trap();
}

void Abort(int) {
  abort();
}

// Far deeper than any stack: it ends only in the overflow.
volatile int deepest = 1 << 30;

[[gnu::noinline]] int Recurse(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (depth == deepest) return 0;
  return Recurse(depth + 1) + frame[0];
}

void OverflowTheStack(int) {
  Recurse(0);
}

void RaiseAfterTheSession(int signal) {
  LeaveTerminalSession();
  raise(signal);
}

// Runs `fault` in a child; with `session`, inside a terminal session on the
// pty that pushed kEnter with kUndo. The child's output (only what it wrote
// to the terminal) goes to `output`; the result is the raw wait status.
int RunChild(const Pty& pty, bool session, bool ignoreFirst, Fault fault, int signal,
             std::string& output) {
  const pid_t child = fork();
  if (child == 0) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (ignoreFirst) ::signal(signal, SIG_IGN);
    if (session) {
      std::string error;
      if (!EnterTerminalSession(pty.slave, pty.slave, error)) _exit(kChildFailed);
      PushTerminalMode(kEnter, kUndo);
    }
    fault(signal);
    SendToTerminal(kWentOn);
    _exit(0);
  }
  int raw = 0;
  bool ended = false;
  while (!ended) {
    ended = waitpid(child, &raw, WNOHANG) == child;
    // What the child wrote before it ended is all in the terminal by now.
    output += pty.Waiting(ended ? 0 : 20);
  }
  return raw;
}

enum class Ending {
  kExitsWith128PlusTheSignal,  // the reader's own end for the ending signals
  kAsWithoutTheSession,        // a crash: the same end as without the handlers
  kGoesOn,                     // an ignored signal
};

struct SignalCase {
  const char* name;
  Fault fault;
  int signal;
  Ending ending;
  bool ignoredAtStart = false;
};

class SessionUnderSignal : public testing::TestWithParam<SignalCase> {};

TEST_P(SessionUnderSignal, GivesTheTerminalBackFirst) {
  const SignalCase& c = GetParam();
  Pty pty;
  ASSERT_GE(pty.slave, 0);
  termios before{};
  ASSERT_EQ(tcgetattr(pty.slave, &before), 0);

  std::string output;
  const int raw = RunChild(pty, true, c.ignoredAtStart, c.fault, c.signal, output);

  ASSERT_NE(ShownStatus(raw), kChildFailed) << "no session in the child";
  const size_t entered = output.find(kEnter);
  ASSERT_NE(entered, std::string::npos) << output;
  termios after{};
  ASSERT_EQ(tcgetattr(pty.slave, &after), 0);
  switch (c.ending) {
    case Ending::kExitsWith128PlusTheSignal:
      EXPECT_TRUE(WIFEXITED(raw));
      EXPECT_EQ(ShownStatus(raw), 128 + c.signal);
      break;
    case Ending::kAsWithoutTheSession: {
      std::string ignored;
      EXPECT_EQ(raw, RunChild(pty, false, false, c.fault, c.signal, ignored))
          << "status " << ShownStatus(raw);
      EXPECT_TRUE(WIFSIGNALED(raw) || WIFEXITED(raw));
      break;
    }
    case Ending::kGoesOn:
      EXPECT_NE(output.find(kWentOn), std::string::npos) << output;
      EXPECT_EQ(output.find(kUndo), std::string::npos) << "given back before the end";
      return;
  }
  EXPECT_NE(output.find(kUndo, entered), std::string::npos) << output;
  EXPECT_EQ(output.find(kWentOn), std::string::npos) << output;
  EXPECT_TRUE(SameModes(after, before));
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SessionUnderSignal,
    testing::Values(
        SignalCase{"Term", Raise, SIGTERM, Ending::kExitsWith128PlusTheSignal},
        SignalCase{"User1", Raise, SIGUSR1, Ending::kExitsWith128PlusTheSignal},
        SignalCase{"User2", Raise, SIGUSR2, Ending::kExitsWith128PlusTheSignal},
        SignalCase{"Alarm", Raise, SIGALRM, Ending::kExitsWith128PlusTheSignal},
        SignalCase{"Profiling", Raise, SIGPROF, Ending::kExitsWith128PlusTheSignal},
        SignalCase{"RealTime", Raise, SIGRTMIN + 2, Ending::kExitsWith128PlusTheSignal},
        SignalCase{"SentSegv", Raise, SIGSEGV, Ending::kAsWithoutTheSession},
        SignalCase{"SentTrap", Raise, SIGTRAP, Ending::kAsWithoutTheSession},
        SignalCase{"SentSys", Raise, SIGSYS, Ending::kAsWithoutTheSession},
        SignalCase{"SentCpuLimit", Raise, SIGXCPU, Ending::kAsWithoutTheSession},
        SignalCase{"UnmappedRead", ReadUnmappedMemory, SIGSEGV, Ending::kAsWithoutTheSession},
        SignalCase{"IllegalInstruction", ExecuteATrap, SIGILL, Ending::kAsWithoutTheSession},
        SignalCase{"Abort", Abort, SIGABRT, Ending::kAsWithoutTheSession},
        SignalCase{"StackOverflow", OverflowTheStack, SIGSEGV, Ending::kAsWithoutTheSession},
        // The reader ignores SIGPIPE itself: a write to a closed pipe fails.
        SignalCase{"IgnoredPipe", Raise, SIGPIPE, Ending::kGoesOn, true},
        // After the session the signal has its own action again.
        SignalCase{"AfterTheSession", RaiseAfterTheSession, SIGUSR1, Ending::kAsWithoutTheSession}),
    [](const testing::TestParamInfo<SignalCase>& param_info) { return param_info.param.name; });

}  // namespace

namespace {

// A mode with nothing to send on the way in or out (a terminal that lacks
// the capability) is pushed as empty views, which may carry no pointer at
// all; the modes around it still reach the terminal in order.
TEST(TerminalModes, EmptyModesLeaveTheOthersInOrder) {
  Pty pty;
  ASSERT_GE(pty.slave, 0);
  const pid_t child = fork();
  if (child == 0) {
    std::string error;
    if (!EnterTerminalSession(pty.slave, pty.slave, error)) _exit(kChildFailed);
    PushTerminalMode(std::string_view{}, std::string_view{});
    PushTerminalMode(kEnter, kUndo);
    PushTerminalMode(std::string_view{}, "<undo first>");
    LeaveTerminalSession();
    _exit(0);
  }
  int raw = 0;
  ASSERT_EQ(waitpid(child, &raw, 0), child);
  EXPECT_EQ(ShownStatus(raw), 0);
  // The child has ended, so all it wrote is waiting in the terminal.
  EXPECT_EQ(pty.Waiting(), std::string(kEnter) + "<undo first>" + kUndo);
}

// The undo of what depends on the terminal's size is replaced at each new
// size and runs before every other undo, on a normal end and on a signal.
TEST(TerminalModes, TheLastSizeUndoGoesFirst) {
  for (bool bySignal : {false, true}) {
    SCOPED_TRACE(bySignal ? "SIGTERM" : "a normal end");
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    const pid_t child = fork();
    if (child == 0) {
      std::string error;
      if (!EnterTerminalSession(pty.slave, pty.slave, error)) _exit(kChildFailed);
      SetSizeUndo("<25 rows>");
      PushTerminalMode(kEnter, kUndo);
      SetSizeUndo("<40 rows>");
      SetSizeUndo(std::string_view{});
      SetSizeUndo("<12 rows>");
      if (bySignal) raise(SIGTERM);
      LeaveTerminalSession();
      _exit(0);
    }
    int raw = 0;
    ASSERT_EQ(waitpid(child, &raw, 0), child);
    EXPECT_EQ(ShownStatus(raw), bySignal ? 128 + SIGTERM : 0);
    EXPECT_EQ(pty.Waiting(), std::string(kEnter) + "<12 rows>" + kUndo);
  }
}

}  // namespace
