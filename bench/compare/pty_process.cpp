// Pseudo-terminal plumbing for the comparison: the program is made a session
// leader with the terminal as its controlling one (so programs that open
// /dev/tty for keys work), and reaped with wait4 for its peak memory.
#include "bench/compare/pty_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

// Drives one child program through a pty, moving its output only while a caller waits. The
// constructor opens both ends and forks; after that ReadOnce is the one place that drains the
// master, logging each read in reads_, adding to total_, feeding the emulated terminal and typing
// its replies back. Type falls back on it when a write cannot proceed, and Settle, Pump and
// WaitForExit wait through it. Settle then works out its figures from the log, so `since` has to
// be a SteadyClock time.
int MillisecondsUntil(SteadyClock::time_point deadline) {
  auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
  // The cast drops fractions, so 0.9 ms left already counts as 0. A past deadline gives 0 too,
  // since poll takes a negative timeout as waiting without end.
  return left > 0 ? static_cast<int>(left) : 0;
}

double MillisecondsBetween(SteadyClock::time_point from, SteadyClock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

[[noreturn]] void StartChild(const char* slavePath, std::vector<char*>& argv,
                             std::vector<char*>& envp) {
  // Has to come before TIOCSCTTY: only a session leader without a terminal can take one as its
  // controlling terminal.
  setsid();
  int slave = open(slavePath, O_RDWR);
  if (slave < 0) _exit(126);
  ioctl(slave, TIOCSCTTY, 0);
  for (int fd = 0; fd < 3; ++fd) dup2(slave, fd);
  for (int fd = 3; fd < 1024; ++fd) close(fd);
  // Ignored signals and the blocked mask survive execve, so both are reset here.
  for (int s = 1; s < NSIG; ++s) signal(s, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execve(argv[0], argv.data(), envp.data());
  // Reached only when execve fails; _exit leaves the parent's copied stdio buffers unflushed.
  _exit(127);
}

}  // namespace

PtyProcess::PtyProcess(const ProgramToRun& program) : terminal_(program.rows, program.columns) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
    throw std::runtime_error("no pseudo-terminal");
  std::string slavePath = ptsname(master_);
  slave_ = open(slavePath.c_str(), O_RDWR | O_NOCTTY);
  winsize size{};
  // Set before the fork, so the program finds the right size on its first query.
  size.ws_row = static_cast<unsigned short>(program.rows);
  size.ws_col = static_cast<unsigned short>(program.columns);
  ioctl(slave_, TIOCSWINSZ, &size);

  // The pointers below point into these copies, which must stay alive and unchanged until execve.
  std::vector<std::string> arguments = program.arguments, environment = program.environment;
  std::vector<char*> argv, envp;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  started_ = SteadyClock::now();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) StartChild(slavePath.c_str(), argv, envp);
  // Lets ReadOnce read until nothing is left, and makes a write to a full terminal return EAGAIN,
  // which Type handles.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyProcess::~PtyProcess() {
  // Once reaped, the pid may belong to another process, so it is signalled only while ended_ is
  // false.
  if (!ended_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int fd : {master_, slave_})
    if (fd >= 0) close(fd);
}

// Reads whatever is there within `timeoutMs`; true when something came.
bool PtyProcess::ReadOnce(int timeoutMs) {
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, timeoutMs) <= 0) return false;
  bool any = false;
  char buffer[16384];
  for (;;) {
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) break;
    any = true;
    total_ += static_cast<size_t>(n);
    // Stores the running total, not this read's size; Settle subtracts two totals.
    reads_.emplace_back(SteadyClock::now(), total_);
    terminal_.Feed({buffer, static_cast<size_t>(n)});
  }
  std::string replies = terminal_.TakeReplies();
  if (!replies.empty()) Type(replies);
  return any;
}

SteadyClock::time_point PtyProcess::Type(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      break;
    } else {
      ReadOnce(5);  // the program is slow to read; let its output flow meanwhile
    }
  }
  return SteadyClock::now();
}

Burst PtyProcess::Settle(SteadyClock::time_point since,
                         const std::function<bool(const ScreenSnapshot&)>& ready, int quietMs,
                         int limitMs) {
  SteadyClock::time_point deadline = SteadyClock::now() + std::chrono::milliseconds(limitMs);
  Burst burst;
  burst.settled = ready(terminal_.Snapshot());
  while (!burst.settled && MillisecondsUntil(deadline) > 0) {
    if (!ReadOnce(std::min(20, MillisecondsUntil(deadline)))) continue;
    // The screen is looked at only in a pause of the output, so that reading
    // it never delays taking in (and timing) what comes next.
    while (ReadOnce(1)) {
    }
    burst.settled = ready(terminal_.Snapshot());
  }
  // Quiet is counted from the last read, so silence that has already passed counts towards
  // quietMs.
  SteadyClock::time_point lastRead = reads_.empty() ? since : reads_.back().first;
  while (MillisecondsUntil(deadline) > 0 &&
         MillisecondsBetween(lastRead, SteadyClock::now()) < quietMs) {
    if (ReadOnce(quietMs)) lastRead = reads_.back().first;
  }
  // With `since` at 10 ms and reads at 5, 12 and 20 ms bringing the total to 100, 150 and 400,
  // before is 100, giving 300 bytes over 10 ms.
  size_t before = 0;
  SteadyClock::time_point last = since;
  for (const auto& [when, sofar] : reads_) {
    if (when < since) {
      before = sofar;
    } else {
      last = when;
    }
  }
  burst.bytes = total_ - before;
  burst.milliseconds = burst.bytes ? MillisecondsBetween(since, last) : 0;
  return burst;
}

void PtyProcess::Pump(int milliseconds) {
  SteadyClock::time_point deadline = SteadyClock::now() + std::chrono::milliseconds(milliseconds);
  while (MillisecondsUntil(deadline) > 0) ReadOnce(MillisecondsUntil(deadline));
}

long PtyProcess::ProcessorTicks() const {
  std::FILE* stat = std::fopen(("/proc/" + std::to_string(pid_) + "/stat").c_str(), "r");
  if (!stat) return -1;
  char line[1024] = {};
  bool read = std::fgets(line, sizeof line, stat) != nullptr;
  std::fclose(stat);
  // The command name may itself hold spaces or parentheses, so fields are counted from the last
  // ')'.
  const char* rest = read ? std::strrchr(line, ')') : nullptr;
  long utime = 0, stime = 0;
  // After the command name: state, then ten fields, then utime and stime.
  if (!rest || std::sscanf(rest + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &utime,
                           &stime) != 2)
    return -1;
  return utime + stime;
}

ProgramEnd PtyProcess::WaitForExit(int limitMs) {
  SteadyClock::time_point deadline = SteadyClock::now() + std::chrono::milliseconds(limitMs);
  ProgramEnd end;
  while (!ended_) {
    int raw = 0;
    rusage usage{};
    pid_t done = wait4(pid_, &raw, WNOHANG, &usage);
    if (done == pid_) {
      ended_ = true;
      // A program killed by signal 9 gives 137.
      end.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      end.peakKiB = usage.ru_maxrss;
      break;
    }
    if (MillisecondsUntil(deadline) == 0) break;
    // Keeps draining output, since a program blocked on a full terminal could not reach its exit.
    ReadOnce(10);
  }
  return end;
}
