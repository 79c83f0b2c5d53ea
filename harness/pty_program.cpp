// Pseudo-terminal plumbing: posix_openpt, a child that makes the terminal its
// controlling one, and a parent loop that pumps output into libvterm and
// sends the emulator's answers back.
#include "harness/pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

std::string NameOf(const std::string& entry) {
  return entry.substr(0, entry.find('='));
}

std::vector<std::string> ChildEnvironment(const PtyOptions& options) {
  std::vector<std::string> wanted = {"TERM=" + options.term, "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
  for (const std::string& entry : options.environment) {
    std::erase_if(wanted, [&](const std::string& w) { return NameOf(w) == NameOf(entry); });
    wanted.push_back(entry);
  }
  std::vector<std::string> result;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e, name = NameOf(entry);
    if (name == "NO_COLOR" || name == "COLORTERM" || name == "COLUMNS" || name == "LINES") continue;
    bool replaced = false;
    for (const std::string& w : wanted) replaced |= NameOf(w) == name;
    if (!replaced) result.push_back(entry);
  }
  result.insert(result.end(), wanted.begin(), wanted.end());
  return result;
}

// The program's own process group, in the foreground of the terminal, with a
// parent in the same session: then Ctrl-Z and SIGTSTP stop it as under a
// shell (a process group without such a parent ignores them).
[[noreturn]] void StartProgram(std::vector<char*>& argv, std::vector<char*>& envp) {
  setpgid(0, 0);
  sigset_t ttou, none;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, nullptr);
  tcsetpgrp(STDERR_FILENO, getpid());
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execve(argv[0], argv.data(), envp.data());
  _exit(127);
}

// In the child: a session leader that makes the terminal its controlling one
// and the standard files, starts the program, tells the test its process id
// and ends with the program's status. Nothing here returns.
[[noreturn]] void StartSession(const char* slavePath, const char* inputPath,
                               const PtyOptions& options, int pipeWrite, int pidWrite,
                               std::vector<char*>& argv, std::vector<char*>& envp) {
  setsid();
  int slave = open(slavePath, O_RDWR);
  if (slave < 0) _exit(126);
  ioctl(slave, TIOCSCTTY, 0);
  int input = options.inputFromNull ? open("/dev/null", O_RDONLY)
              : inputPath           ? open(inputPath, O_RDWR | O_NOCTTY)
                                    : slave;
  if (input < 0) _exit(126);
  dup2(input, STDIN_FILENO);
  dup2(pipeWrite >= 0 ? pipeWrite : slave, STDOUT_FILENO);
  dup2(slave, STDERR_FILENO);
  for (int fd = 3; fd < 1024; ++fd)
    if (fd != pidWrite) close(fd);
  for (int s = 1; s < NSIG; ++s) signal(s, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  pid_t program = fork();
  if (program == 0) {
    close(pidWrite);
    StartProgram(argv, envp);
  }
  [[maybe_unused]] ssize_t written = write(pidWrite, &program, sizeof program);
  close(pidWrite);
  int raw = 0;
  while (waitpid(program, &raw, 0) < 0 && errno == EINTR) {
  }
  _exit(WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw));
}

// The fields of /proc/<pid>/stat after the command name: the state first.
std::vector<std::string> ProcessFields(pid_t pid) {
  std::vector<std::string> fields;
  std::FILE* stat = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
  if (!stat) return fields;
  char line[1024] = {};
  bool read = std::fgets(line, sizeof line, stat) != nullptr;
  std::fclose(stat);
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
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  std::string slavePath = ptsname(master_);
  slave_ = open(slavePath.c_str(), O_RDWR | O_NOCTTY);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  ioctl(slave_, TIOCSWINSZ, &size);
  modesAtStart_ = TerminalModes();
  std::string inputPath;
  if (options.inputOnOwnTerminal) {
    inputMaster_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (inputMaster_ < 0 || grantpt(inputMaster_) != 0 || unlockpt(inputMaster_) != 0)
      throw std::runtime_error("no pseudo-terminal for the input");
    inputPath = ptsname(inputMaster_);
  }
  if (!options.shownBefore.empty()) ShowOnTerminal(options.shownBefore);

  int pipeEnds[2] = {-1, -1};
  if (options.outputToPipe && pipe(pipeEnds) != 0) throw std::runtime_error("no pipe");
  std::vector<std::string> environment = ChildEnvironment(options);
  std::vector<char*> argv, envp;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  int pidPipe[2];
  if (pipe(pidPipe) != 0) throw std::runtime_error("no pipe");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    close(pidPipe[0]);
    StartSession(slavePath.c_str(), inputPath.empty() ? nullptr : inputPath.c_str(), options,
                 pipeEnds[1], pidPipe[1], argv, envp);
  }
  close(pidPipe[1]);
  if (read(pidPipe[0], &program_, sizeof program_) != sizeof program_) program_ = -1;
  close(pidPipe[0]);
  if (pipeEnds[1] >= 0) close(pipeEnds[1]);
  pipe_ = pipeEnds[0];
}

PtyProgram::~PtyProgram() {
  if (Running()) {
    if (program_ > 0) kill(program_, SIGKILL);
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int fd : {master_, slave_, pipe_, inputMaster_})
    if (fd >= 0) close(fd);
}

void PtyProgram::Pump(int timeoutMs) {
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, timeoutMs) <= 0) return;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) break;
    output_.append(buffer, static_cast<size_t>(n));
    screen_.Feed({buffer, static_cast<size_t>(n)});
  }
  std::string replies = screen_.TakeReplies();
  if (!replies.empty()) Type(replies);
}

void PtyProgram::EndInput() {
  if (inputMaster_ >= 0) close(inputMaster_);
  inputMaster_ = -1;
}

void PtyProgram::ShowOnTerminal(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(slave_, bytes.data(), bytes.size());
    if (n <= 0) break;
    bytes.remove_prefix(static_cast<size_t>(n));
    Pump(10);
  }
  WaitQuiet(50);
}

void PtyProgram::Type(std::string_view bytes) {
  const int typedTo = inputMaster_ >= 0 ? inputMaster_ : master_;
  while (!bytes.empty()) {
    ssize_t n = write(typedTo, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else {
      Pump(10);  // the program is slow to read; let its output flow meanwhile
    }
  }
}

void PtyProgram::Resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
  screen_.Resize(rows, columns);
  Signal(SIGWINCH);
}

bool PtyProgram::WaitUntil(const std::function<bool(const VtermScreen&)>& condition,
                           int timeoutMs) {
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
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
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  size_t seen = output_.size();
  Clock::time_point lastChange = Clock::now();
  while (MillisecondsLeft(deadline) > 0) {
    Pump(std::min(quietMs, MillisecondsLeft(deadline)));
    if (output_.size() != seen) {
      seen = output_.size();
      lastChange = Clock::now();
    } else if (Clock::now() - lastChange >= std::chrono::milliseconds(quietMs)) {
      return;
    }
  }
}

bool PtyProgram::Running() {
  if (pid_ < 0 || status_ >= 0) return false;
  int raw = 0;
  if (waitpid(pid_, &raw, WNOHANG) != pid_) return true;
  status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  return false;
}

int PtyProgram::WaitForExit(int timeoutMs) {
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Running()) {
    if (MillisecondsLeft(deadline) == 0) return -1;
    Pump(20);
  }
  Pump(0);
  return status_;
}

void PtyProgram::Signal(int signal) {
  if (Running() && program_ > 0) kill(program_, signal);
}

bool PtyProgram::WaitForStop(int timeoutMs) {
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    Pump(0);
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
  return std::stol(fields[11]) + std::stol(fields[12]);
}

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
  for (cc_t c : modes.c_cc) {
    std::snprintf(text, sizeof text, ":%x", c);
    result += text;
  }
  return result;
}

namespace {

// The parameters of a control sequence that starts at `at` (just after
// ESC [), and the final byte; `at` ends after the sequence.
struct ControlSequence {
  std::string parameters;  // the parameter and intermediate bytes
  char final = 0;
};

ControlSequence ReadControlSequence(std::string_view bytes, size_t& at) {
  ControlSequence sequence;
  while (at < bytes.size() && (bytes[at] < 0x40 || bytes[at] > 0x7E))
    sequence.parameters += bytes[at++];
  if (at < bytes.size()) sequence.final = bytes[at++];
  return sequence;
}

template <typename F>
void ForEachControlSequence(std::string_view bytes, F f) {
  for (size_t at = 0; at + 1 < bytes.size();) {
    if (bytes[at] == '\x1b' && bytes[at + 1] == '[') {
      at += 2;
      f(ReadControlSequence(bytes, at));
    } else {
      ++at;
    }
  }
}

}  // namespace

std::map<int, bool> LastPrivateModes(std::string_view bytes) {
  std::map<int, bool> modes;
  ForEachControlSequence(bytes, [&](const ControlSequence& s) {
    if (s.parameters.empty() || s.parameters[0] != '?' || (s.final != 'h' && s.final != 'l'))
      return;
    for (size_t at = 1; at < s.parameters.size();) {
      size_t end = s.parameters.find(';', at);
      if (end == std::string::npos) end = s.parameters.size();
      modes[std::atoi(s.parameters.substr(at, end - at).c_str())] = s.final == 'h';
      at = end + 1;
    }
  });
  return modes;
}

int LastCursorStyle(std::string_view bytes) {
  int style = -1;
  ForEachControlSequence(bytes, [&](const ControlSequence& s) {
    if (s.final == 'q' && !s.parameters.empty() && s.parameters.back() == ' ')
      style = std::atoi(s.parameters.c_str());
  });
  return style;
}

std::string BuiltProgram(std::string_view relativePath) {
  const char* root = std::getenv("READER_BINARY_DIR");
  return std::string(root ? root : ".") + "/" + std::string(relativePath);
}
