// Pseudo-terminal plumbing: posix_openpt, a child that makes the terminal its
// controlling one, and a parent loop that pumps output into libvterm and
// sends the emulator's answers back.
#include "harness/pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "harness/program_emulator.h"
#include "harness/program_environment.h"

namespace {

// Never below 0, since poll would take a negative timeout as no limit at all. Fractions are cut
// off: 0.4 ms left counts as 0, which the waiting loops read as time up.
int MillisecondsLeft(SteadyClock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

SteadyClock::time_point DeadlineIn(int milliseconds) {
  return SteadyClock::now() + std::chrono::milliseconds(milliseconds);
}

// An exit with 3 gives 3, a death by SIGKILL (9) gives 137, as a shell counts. The result is never
// negative, so status_ can keep -1 for a program that has not ended.
int StatusOf(int raw) {
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

// In the child: a session of its own with the terminal as its controlling
// one and as the standard files (or /dev/null, the input terminal and the
// pipe the options ask for), in the folder they name, every other file but
// `keep` closed, every signal at its default.
void TakeTerminal(const char* slavePath, const char* inputPath, const PtyOptions& options,
                  int pipeWrite, int keep) {
  // This has to come first: only a session leader without a controlling terminal can take one with
  // TIOCSCTTY below.
  setsid();
  int slave = open(slavePath, O_RDWR);
  if (slave < 0) _exit(126);
  ioctl(slave, TIOCSCTTY, 0);
  int input = options.inputFromNull ? open("/dev/null", O_RDONLY)
              : inputPath           ? open(inputPath, O_RDWR | O_NOCTTY)
                                    : slave;
  if (input < 0) _exit(126);
  if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) _exit(126);
  dup2(input, STDIN_FILENO);
  dup2(pipeWrite >= 0 ? pipeWrite : slave, STDOUT_FILENO);
  dup2(slave, STDERR_FILENO);
  // Copies of pipe ends left open here would keep the reader from ever seeing the end of the data.
  // `keep` is the session leader's report pipe; -1 matches no file.
  for (int fd = 3; fd < 1024; ++fd)
    if (fd != keep) close(fd);
  // Ignored signals and the signal mask survive execve, so whatever the test process had set would
  // otherwise change how the program reacts.
  for (int s = 1; s < NSIG; ++s) signal(s, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

[[noreturn]] void Exec(std::vector<char*>& argv, std::vector<char*>& envp) {
  // No search of PATH happens here, so argv[0] must be a path. execve returns only on failure, and
  // 127 is what a shell reports then.
  execve(argv[0], argv.data(), envp.data());
  _exit(127);
}

// The program's own process group, in the foreground of the terminal, with a
// parent in the same session: then Ctrl-Z and SIGTSTP stop it as under a
// shell (a process group without such a parent ignores them).
[[noreturn]] void StartInForeground(std::vector<char*>& argv, std::vector<char*>& envp) {
  setpgid(0, 0);
  sigset_t ttou, none;
  // tcsetpgrp called from a background group raises SIGTTOU, which would stop this process before
  // it starts the program; blocked, the call goes through. Standard error is used because it is
  // the terminal whatever the options did to the other two.
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, nullptr);
  tcsetpgrp(STDERR_FILENO, getpid());
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  Exec(argv, envp);
}

// The session leader under job control: starts the program, reports its
// process id, waits for it, reports its peak memory and ends with its
// status. Nothing here returns.
[[noreturn]] void LeadSession(int reportWrite, std::vector<char*>& argv, std::vector<char*>& envp) {
  pid_t program = fork();
  if (program == 0) {
    close(reportWrite);
    StartInForeground(argv, envp);
  }
  // Sent before the wait, because the constructor blocks until it has read the id. The pipe's
  // format is fixed: one pid_t now, one long when the program has ended.
  [[maybe_unused]] ssize_t written = write(reportWrite, &program, sizeof program);
  int raw = 0;
  rusage usage{};
  // Without WUNTRACED a stopped program does not end this wait, so the leader stays while a test
  // stops and continues the program.
  while (wait4(program, &raw, 0, &usage) < 0 && errno == EINTR) {
  }
  long peakKiB = usage.ru_maxrss;
  written = write(reportWrite, &peakKiB, sizeof peakKiB);
  // A program killed by signal 9 makes the leader exit with 137, which StatusOf in the parent
  // passes on unchanged.
  _exit(StatusOf(raw));
}

// The fields of /proc/<pid>/stat after the command name: the state first.
std::vector<std::string> ProcessFields(pid_t pid) {
  std::vector<std::string> fields;
  std::FILE* stat = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
  if (!stat) return fields;
  char line[1024] = {};
  bool read = std::fgets(line, sizeof line, stat) != nullptr;
  std::fclose(stat);
  // The command name stands in parentheses and may itself hold spaces or a ')', so the fields are
  // counted from the last one: "7 (a) b) S 1" gives "S" and "1".
  const char* rest = read ? std::strrchr(line, ')') : nullptr;
  if (!rest) return fields;
  std::string field;
  for (const char* c = rest + 1; *c; ++c) {
    if (*c == ' ' || *c == '\n') {
      if (!field.empty()) fields.push_back(field);
      field.clear();
    } else {
      field += *c;
    }
  }
  return fields;
}

}  // namespace

PtyProgram::PtyProgram(std::vector<std::string> arguments, PtyOptions options)
    : screen_(options.rows, options.columns) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
    throw std::runtime_error("no pseudo-terminal");
  // Non-blocking, so that Pump can read until nothing is left, and Type can take in output when
  // the input side is full instead of hanging in write.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  std::string slavePath = ptsname(master_);
  slave_ = open(slavePath.c_str(), O_RDWR | O_NOCTTY);
  winsize size{};
  if (!options.reportsNoSize) {
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.columns);
  }
  ioctl(slave_, TIOCSWINSZ, &size);
  // Taken before the program can touch the terminal, so that a test can compare the settings after
  // its exit with these.
  modesAtStart_ = TerminalModes();
  if (options.timeOutput) timeline_.emplace();
  std::string inputPath;
  if (options.inputOnOwnTerminal) {
    inputMaster_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (inputMaster_ < 0 || grantpt(inputMaster_) != 0 || unlockpt(inputMaster_) != 0)
      throw std::runtime_error("no pseudo-terminal for the input");
    inputPath = ptsname(inputMaster_);
  }
  // Comes before started_ is set, so a burst measured from started() leaves these bytes out,
  // though the timeline has noted them.
  if (!options.shownBefore.empty()) ShowOnTerminal(options.shownBefore);

  int pipeEnds[2] = {-1, -1};
  if (options.outputToPipe && pipe(pipeEnds) != 0) throw std::runtime_error("no pipe");
  std::vector<std::string> environment =
      ProgramEnvironment({options.term, options.environment, options.removedEnvironment});
  // Done in the parent before the fork: a missing emulator is thrown to the test, and the time to
  // prepare one is not counted as start-up. argv and envp point into these strings, which must
  // stay unchanged until the fork.
  arguments = EmulatedCommand(std::move(arguments));
  std::vector<char*> argv, envp;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  int reportPipe[2] = {-1, -1};
  if (options.jobControl && pipe(reportPipe) != 0) throw std::runtime_error("no pipe");
  started_ = SteadyClock::now();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    if (reportPipe[0] >= 0) close(reportPipe[0]);
    TakeTerminal(slavePath.c_str(), inputPath.empty() ? nullptr : inputPath.c_str(), options,
                 pipeEnds[1], reportPipe[1]);
    if (options.jobControl) LeadSession(reportPipe[1], argv, envp);
    Exec(argv, envp);
  }
  program_ = pid_;
  if (options.jobControl) {
    // With the parent's write end closed, a child that fails before reporting gives end of file
    // here, and program_ becomes -1 instead of the read hanging.
    close(reportPipe[1]);
    report_ = reportPipe[0];
    if (read(report_, &program_, sizeof program_) != sizeof program_) program_ = -1;
  }
  if (pipeEnds[1] >= 0) close(pipeEnds[1]);
  pipe_ = pipeEnds[0];
}

PtyProgram::~PtyProgram() {
  if (Running()) {
    // The program is killed by itself because under job control it is a separate process from the
    // leader pid_, and could outlive it. The waitpid leaves no zombie behind.
    if (program_ > 0) kill(program_, SIGKILL);
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int fd : {master_, slave_, pipe_, report_, inputMaster_})
    if (fd >= 0) close(fd);
}

// Waits only for the first bytes, then drains what is there. Every wait in this class goes through
// here, so the screen, output_ and the timeline advance together, and a program that asks the
// terminal something gets its answer while a test waits.
bool PtyProgram::Pump(int timeoutMs) {
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, timeoutMs) <= 0) return false;
  bool any = false;
  char buffer[16384];
  for (;;) {
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) break;
    any = true;
    if (timeline_) timeline_->NoteRead(SteadyClock::now(), static_cast<size_t>(n));
    output_.append(buffer, static_cast<size_t>(n));
    screen_.Feed({buffer, static_cast<size_t>(n)});
  }
  std::string replies = screen_.TakeReplies();
  if (!replies.empty()) Type(replies);
  return any;
}

// Closing the master side hangs up that terminal. The -1 keeps the destructor from closing it
// again and makes a second call harmless; later typing goes to the main terminal.
void PtyProgram::EndInput() {
  if (inputMaster_ >= 0) close(inputMaster_);
  inputMaster_ = -1;
}

// Written on the slave side, so the terminal's output settings apply as for a program: with OPOST
// and ONLCR set, a line feed comes out as CR LF.
void PtyProgram::ShowOnTerminal(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(slave_, bytes.data(), bytes.size());
    if (n <= 0) break;
    bytes.remove_prefix(static_cast<size_t>(n));
    Pump(10);
  }
  WaitQuiet(50);
}

// Returns when all bytes are in or the write fails for good. A program that may stop reading calls
// for the overload with a time limit.
void PtyProgram::Type(std::string_view bytes) {
  const int typedTo = inputMaster_ >= 0 ? inputMaster_ : master_;
  while (!bytes.empty()) {
    ssize_t n = write(typedTo, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      break;
    } else {
      Pump(5);  // the program is slow to read; let its output flow meanwhile
    }
  }
}

// The screen knows only the modes in output already pumped, so wait for the program to set its
// modes before pressing a key that depends on them.
void PtyProgram::Press(VTermKey key) {
  Type(screen_.KeyBytes(key));
}

size_t PtyProgram::Type(std::string_view bytes, int timeoutMs) {
  SteadyClock::time_point deadline = DeadlineIn(timeoutMs);
  size_t typed = 0;
  while (typed < bytes.size()) {
    // Tried at least once, even with a limit of 0. If 60 of 100 bytes fit and the program reads no
    // more, the result is 60 once the time is up.
    ssize_t n = write(master_, bytes.data() + typed, bytes.size() - typed);
    if (n > 0) {
      typed += static_cast<size_t>(n);
      continue;
    }
    if (MillisecondsLeft(deadline) == 0) break;
    Pump(std::min(MillisecondsLeft(deadline), 10));
  }
  return typed;
}

void PtyProgram::Press(VTermKey key, int times) {
  // Encoded once, so that all repeats are the same bytes even if output taken in during the typing
  // changes the key modes.
  const std::string once = screen_.KeyBytes(key);
  std::string bytes;
  for (int i = 0; i < times; ++i) bytes += once;
  Type(bytes);
}

void PtyProgram::Resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
  screen_.Resize(rows, columns);
  // The kernel signals only when the size really differs, and only the foreground group; this
  // reaches the program in either case, so it may see SIGWINCH twice.
  Signal(SIGWINCH);
}

int PtyProgram::UnreadInput() const {
  int waiting = 0;
  // Asked of the slave, where the program reads. While the terminal is in canonical mode, Linux
  // counts only finished lines.
  return ioctl(slave_, FIONREAD, &waiting) == 0 ? waiting : -1;
}

bool PtyProgram::WaitUntil(const ScreenCondition& condition, int timeoutMs) {
  SteadyClock::time_point deadline = DeadlineIn(timeoutMs);
  for (;;) {
    // Pending output is taken in before each look, so the condition sees the current screen and is
    // tested at least once, even with a limit of 0.
    Pump(0);
    if (condition(screen_)) return true;
    if (MillisecondsLeft(deadline) == 0) return false;
    Pump(std::min(MillisecondsLeft(deadline), 50));
  }
}

bool PtyProgram::WaitForText(std::string_view text, int timeoutMs) {
  return WaitUntil([text](const VtermScreen& s) { return s.Contains(text); }, timeoutMs);
}

void PtyProgram::WaitQuiet(int quietMs, int timeoutMs) {
  SteadyClock::time_point deadline = DeadlineIn(timeoutMs);
  size_t seen = output_.size();
  SteadyClock::time_point lastChange = SteadyClock::now();
  while (MillisecondsLeft(deadline) > 0) {
    Pump(std::min(quietMs, MillisecondsLeft(deadline)));
    // output_ only grows, so its size shows any change. With quietMs 150 and output at 0 and 100
    // ms, the return comes at about 250 ms. Reaching the time limit returns just the same, without
    // a sign.
    if (output_.size() != seen) {
      seen = output_.size();
      lastChange = SteadyClock::now();
    } else if (SteadyClock::now() - lastChange >= std::chrono::milliseconds(quietMs)) {
      return;
    }
  }
}

Burst PtyProgram::Settle(SteadyClock::time_point since, const ScreenCondition& ready, int quietMs,
                         int limitMs) {
  if (!timeline_) throw std::logic_error("Settle needs PtyOptions::timeOutput");
  SteadyClock::time_point deadline = DeadlineIn(limitMs);
  bool settled = ready(screen_);
  while (!settled && MillisecondsLeft(deadline) > 0) {
    if (!Pump(std::min(20, MillisecondsLeft(deadline)))) continue;
    // Drains until a pause of 1 ms before the screen is looked at again.
    while (Pump(1)) {
    }
    settled = ready(screen_);
  }
  // Quiet counts from the last read even if that was before `since`. With a read 300 ms ago,
  // quietMs 100 and `ready` already true, this returns at once with 0 bytes, so `ready` should be
  // something only the awaited answer brings about.
  SteadyClock::time_point lastRead = timeline_->LastRead().value_or(since);
  while (MillisecondsLeft(deadline) > 0 &&
         MillisecondsBetween(lastRead, SteadyClock::now()) < quietMs) {
    if (Pump(quietMs)) lastRead = *timeline_->LastRead();
  }
  Burst burst = timeline_->Since(since);
  burst.settled = settled;
  return burst;
}

void PtyProgram::PumpFor(int milliseconds) {
  SteadyClock::time_point deadline = DeadlineIn(milliseconds);
  while (MillisecondsLeft(deadline) > 0) Pump(MillisecondsLeft(deadline));
}

// More than a question: the first call after the end reaps the child and stores its status and
// peak memory. A child can be reaped only once, so later calls stop at status_.
bool PtyProgram::Running() {
  if (pid_ < 0 || status_ >= 0) return false;
  int raw = 0;
  rusage usage{};
  if (wait4(pid_, &raw, WNOHANG, &usage) != pid_) return true;
  status_ = StatusOf(raw);
  // The child's own count is the program's when there is no session leader;
  // a leader has reported the program's in the pipe, which no one writes to
  // any more.
  peakKiB_ = usage.ru_maxrss;
  // The constructor has already read the id, so the next bytes are the peak. If the leader died
  // before sending it, the read meets the end and the leader's own figure stays.
  long reported = -1;
  if (report_ >= 0 && read(report_, &reported, sizeof reported) == sizeof reported)
    peakKiB_ = reported;
  return false;
}

int PtyProgram::WaitForExit(int timeoutMs) {
  SteadyClock::time_point deadline = DeadlineIn(timeoutMs);
  while (Running()) {
    if (MillisecondsLeft(deadline) == 0) return -1;
    // Output must keep flowing here, since a program blocked on a full terminal would never reach
    // its exit. The Pump(0) after the loop collects its last words.
    Pump(20);
  }
  Pump(0);
  return status_;
}

void PtyProgram::Signal(int signal) {
  if (Running() && program_ > 0) kill(program_, signal);
}

bool PtyProgram::WaitForStop(int timeoutMs) {
  SteadyClock::time_point deadline = DeadlineIn(timeoutMs);
  for (;;) {
    Pump(0);
    // "T" is the state of a process stopped by a signal. One that is gone has no fields, so the
    // wait then runs to its limit and returns false.
    std::vector<std::string> fields = ProcessFields(program_);
    if (!fields.empty() && fields[0] == "T") return true;
    if (MillisecondsLeft(deadline) == 0) return false;
    Pump(std::min(MillisecondsLeft(deadline), 20));
  }
}

long PtyProgram::ProcessorTicks() const {
  std::vector<std::string> fields = ProcessFields(program_);
  // utime and stime are the 14th and 15th fields, counted from the pid.
  if (fields.size() < 13) return -1;
  // The list begins with field 3, the state, so field n is at index n - 3: 14 at 11 and 15 at 12,
  // hence the need for 13 entries.
  return std::stol(fields[11]) + std::stol(fields[12]);
}

// Blocks until every write end is closed, that of the session leader's standard output included,
// so it returns after the program has ended. A second call gives an empty string.
std::string PtyProgram::PipedOutput() {
  std::string out;
  if (pipe_ < 0) return out;
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipe_, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  return out;
}

std::string PtyProgram::TerminalModes() const {
  termios modes{};
  tcgetattr(slave_, &modes);
  char text[64];
  std::snprintf(text, sizeof text, "%x:%x:%x:%x", modes.c_iflag, modes.c_oflag, modes.c_cflag,
                modes.c_lflag);
  std::string result = text;
  // Each control character follows the four flag words in hex, Ctrl-C as ":3", so comparing two
  // strings compares all these settings at once.
  for (cc_t c : modes.c_cc) {
    std::snprintf(text, sizeof text, ":%x", c);
    result += text;
  }
  return result;
}
