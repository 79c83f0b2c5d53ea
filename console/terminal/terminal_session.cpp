// Session state lives in one static record. The enter and undo bytes are kept
// in fixed buffers, and the parts a signal handler touches are changed only
// with the handled signals blocked, so the handlers can restore the terminal
// with nothing but write and tcsetattr.
#include "console/terminal/terminal_session.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kModeBytes = 1024;
constexpr size_t kSizeUndoBytes = 64;

struct Session {
  int inputFd = -1;
  int outputFd = -1;
  termios original{};
  termios raw{};
  char enter[kModeBytes];
  size_t enterLength = 0;
  char undo[kModeBytes];
  size_t undoLength = 0;
  char sizeUndo[kSizeUndoBytes];
  size_t sizeUndoLength = 0;
  int wake[2] = {-1, -1};
  volatile sig_atomic_t holding = 0;  // our modes are in force
  volatile sig_atomic_t started = 0;
  volatile sig_atomic_t repaint = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t keyboardBreak = 0;
  std::string farewell;
};

Session session;

// Signals whose default action ends the process: the terminal is given back
// and the reader ends with status 128 + the signal. The real-time signals
// (SIGRTMIN to SIGRTMAX) are among them too.
constexpr int kEndingSignals[] = {
    SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
    SIGVTALRM, SIGPROF, SIGPOLL, SIGPIPE, SIGPWR,  SIGSTKFLT,
};
// The signals of a crash: the terminal is given back, then the signal takes
// the action it had before the session (its default, a core dump included,
// or a sanitizer's report), so the process ends as it would have.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE,  SIGILL, SIGABRT,
                                 SIGTRAP, SIGSYS, SIGXCPU, SIGXFSZ};
constexpr int kNewsSignals[] = {SIGINT, SIGTSTP, SIGCONT, SIGWINCH};

// What each signal did before the session took it, restored when it ends.
struct sigaction previousActions[NSIG];
bool taken[NSIG];

// Room for the crash handlers to run after the stack has overflowed.
constexpr size_t kCrashStackBytes = 64 * 1024;
alignas(16) char crashStack[kCrashStackBytes];

template <typename F>
void ForEachEndingSignal(F f) {
  for (int s : kEndingSignals) f(s);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) f(s);
}

void WriteAll(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone; nothing more to do
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

void Wake() {
  char byte = 0;
  [[maybe_unused]] ssize_t ignored = write(session.wake[1], &byte, 1);
}

// Async-signal-safe.
void GiveBack() {
  if (!session.holding) return;
  session.holding = 0;
  WriteAll(session.outputFd, session.sizeUndo, session.sizeUndoLength);
  WriteAll(session.outputFd, session.undo, session.undoLength);
  tcsetattr(session.inputFd, TCSADRAIN, &session.original);
}

// Async-signal-safe.
void TakeAgain() {
  if (session.holding || !session.started) return;
  tcsetattr(session.inputFd, TCSADRAIN, &session.raw);
  WriteAll(session.outputFd, session.enter, session.enterLength);
  session.holding = 1;
  session.repaint = 1;
  session.resized = 1;  // the terminal may have changed size meanwhile
  Wake();
}

// The signals that may arrive at any moment (the crash signals are raised
// by the program itself and are never held back).
sigset_t HandledSignals() {
  sigset_t set;
  sigemptyset(&set);
  ForEachEndingSignal([&](int s) { sigaddset(&set, s); });
  for (int s : kNewsSignals) sigaddset(&set, s);
  return set;
}

// Runs `change` with the handled signals held back.
template <typename F>
void Guarded(F change) {
  sigset_t all = HandledSignals(), old;
  sigprocmask(SIG_BLOCK, &all, &old);
  change();
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

void OnEndingSignal(int signal) {
  GiveBack();
  _exit(128 + signal);
}

// A fault of the instruction itself, which comes again when the instruction
// is retried, now to the earlier action and with its own details.
bool IsRetriedFault(int signal, const siginfo_t* info) {
  const bool fault = signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL;
  return fault && info != nullptr && info->si_code > 0;
}

// Async-signal-safe.
void OnCrashSignal(int signal, siginfo_t* info, void*) {
  GiveBack();
  sigaction(signal, &previousActions[signal], nullptr);
  if (IsRetriedFault(signal, info)) return;
  sigset_t crash;
  sigemptyset(&crash);
  sigaddset(&crash, signal);
  sigprocmask(SIG_UNBLOCK, &crash, nullptr);
  raise(signal);
}

void InstallHandler(int signal, void (*handler)(int));

// Keeps the signal's action before the session, to be put back after it.
// False when that action is to ignore the signal, which then stays ignored
// (a SIGHUP under nohup, the SIGPIPE the reader ignores itself).
bool KeepPreviousAction(int signal) {
  if (sigaction(signal, nullptr, &previousActions[signal]) != 0) return false;
  taken[signal] = true;
  return previousActions[signal].sa_handler != SIG_IGN;
}

// Stops with the terminal given back; the default action of SIGTSTP does the
// stopping, and the handler is put back once the shell lets us run again.
void OnStop(int) {
  int savedErrno = errno;
  GiveBack();
  signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  InstallHandler(SIGTSTP, OnStop);
  TakeAgain();
  errno = savedErrno;
}

void OnNews(int signal) {
  int savedErrno = errno;
  if (signal == SIGINT) session.keyboardBreak = 1;
  // Continued after a stop that did not pass through our SIGTSTP handler:
  // whatever ran meanwhile may have changed the modes and the screen.
  if (signal == SIGCONT && session.holding) {
    tcsetattr(session.inputFd, TCSADRAIN, &session.raw);
    session.repaint = 1;
  }
  if (signal == SIGCONT) TakeAgain();
  if (signal == SIGWINCH) session.resized = 1;
  Wake();
  errno = savedErrno;
}

void InstallHandler(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_mask = HandledSignals();
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

void InstallCrashHandler(int signal) {
  struct sigaction action {};
  action.sa_sigaction = OnCrashSignal;
  action.sa_mask = HandledSignals();
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigaction(signal, &action, nullptr);
}

// An overflowed stack leaves no room for a handler; the crash handlers run
// on a stack of their own, unless the program already has one (a sanitizer
// sets up its own).
void ProvideCrashStack() {
  stack_t current{};
  if (sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE)) return;
  stack_t own{};
  own.ss_sp = crashStack;
  own.ss_size = sizeof crashStack;
  sigaltstack(&own, nullptr);
}

void InstallHandlers() {
  ForEachEndingSignal([](int s) {
    if (KeepPreviousAction(s)) InstallHandler(s, OnEndingSignal);
  });
  ProvideCrashStack();
  for (int s : kCrashSignals) {
    if (KeepPreviousAction(s)) InstallCrashHandler(s);
  }
  for (int s : kNewsSignals) {
    KeepPreviousAction(s);
    InstallHandler(s, s == SIGTSTP ? OnStop : OnNews);
  }
}

void RestoreHandlers() {
  for (int s = 1; s < NSIG; ++s) {
    if (taken[s]) sigaction(s, &previousActions[s], nullptr);
    taken[s] = false;
  }
}

// The mode bits are int constants: each mask is made a tcflag_t before it is
// inverted, so that no negative int is stored into the unsigned field.
termios RawModes(termios modes) {
  modes.c_iflag &=
      ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON | PARMRK);
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  modes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  modes.c_cflag |= CS8;
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN | ISIG);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

bool OpenWakePipe() {
  if (pipe(session.wake) != 0) return false;
  for (int fd : session.wake) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  return true;
}

}  // namespace

bool EnterTerminalSession(int inputFd, int outputFd, std::string& error) {
  if (session.started) {
    error = "The terminal is already in use by this program.";
    return false;
  }
  if (tcgetattr(inputFd, &session.original) != 0) {
    error = std::string("Cannot read the terminal's settings: ") + std::strerror(errno);
    return false;
  }
  if (session.wake[0] < 0 && !OpenWakePipe()) {
    error = std::string("Cannot set up signal handling: ") + std::strerror(errno);
    return false;
  }
  session.inputFd = inputFd;
  session.outputFd = outputFd;
  session.raw = RawModes(session.original);
  session.enterLength = session.undoLength = session.sizeUndoLength = 0;
  session.farewell.clear();
  session.repaint = 0;
  session.resized = 0;
  session.keyboardBreak = 0;
  Guarded([] {
    InstallHandlers();
    session.started = 1;
    tcsetattr(session.inputFd, TCSADRAIN, &session.raw);
    session.holding = 1;
  });
  static bool exitHookInstalled = false;
  if (!exitHookInstalled) std::atexit(LeaveTerminalSession);
  exitHookInstalled = true;
  return true;
}

void PushTerminalMode(std::string_view enter, std::string_view undo) {
  if (session.enterLength + enter.size() > kModeBytes ||
      session.undoLength + undo.size() > kModeBytes)
    return;  // the fixed buffers hold far more than any terminal's modes
  // std::copy rather than memcpy: an empty view may carry a null pointer,
  // which memcpy must never be given, even for no bytes.
  Guarded([&] {
    std::copy(enter.begin(), enter.end(), session.enter + session.enterLength);
    session.enterLength += enter.size();
    std::memmove(session.undo + undo.size(), session.undo, session.undoLength);
    std::copy(undo.begin(), undo.end(), session.undo);
    session.undoLength += undo.size();
  });
  SendToTerminal(enter);
}

void SetSizeUndo(std::string_view undo) {
  if (undo.size() > kSizeUndoBytes) return;  // a scroll region takes a dozen bytes
  Guarded([&] {
    std::copy(undo.begin(), undo.end(), session.sizeUndo);
    session.sizeUndoLength = undo.size();
  });
}

void SendToTerminal(std::string_view bytes) {
  if (session.holding) WriteAll(session.outputFd, bytes.data(), bytes.size());
}

void AddFarewell(std::string_view bytes) {
  session.farewell += bytes;
}

void LeaveTerminalSession() {
  if (!session.started) return;
  Guarded([] {
    GiveBack();
    session.started = 0;
    RestoreHandlers();
  });
  WriteAll(session.outputFd, session.farewell.data(), session.farewell.size());
  session.farewell.clear();
}

void SuspendTerminalSession() {
  if (session.started) raise(SIGTSTP);
}

int TerminalWakeFd() {
  return session.wake[0];
}

bool TakeRepaintRequest() {
  char drain[64];
  while (read(session.wake[0], drain, sizeof drain) > 0) {
  }
  bool requested = session.repaint;
  session.repaint = 0;
  return requested;
}

bool TakeResizeRequest() {
  bool requested = session.resized;
  session.resized = 0;
  return requested;
}

bool TakeBreakRequest() {
  bool requested = session.keyboardBreak;
  session.keyboardBreak = 0;
  return requested;
}
