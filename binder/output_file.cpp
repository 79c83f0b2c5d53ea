// Plain POSIX calls: stat, readlink, realpath, open, write, fsync, rename,
// and a Unix socket's connect. The temporary file is made with mkstemp so
// that two binders never write the same one.
#include "binder/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <memory>

#include "binder/file_access.h"

namespace {

std::string CannotWrite(const std::string& named, const std::string& why) {
  return "cannot write " + named + ": " + why;
}

std::string CannotWrite(const std::string& named) {
  return CannotWrite(named, std::strerror(errno));
}

// The folder a path lies in, as a message names it.
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  size_t end = path.find_last_not_of('/', slash);
  return end == std::string::npos ? "/" : path.substr(0, end + 1);
}

// Where a chain of symbolic links ends: the first name in it that is not a
// link (or names nothing). False, with errno ELOOP, for a chain that loops.
bool FollowLinks(const std::string& path, std::string& end) {
  end = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat status {};
    if (lstat(end.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return true;
    char text[PATH_MAX];
    ssize_t n = readlink(end.c_str(), text, sizeof text - 1);
    if (n < 0) return true;
    std::string target(text, static_cast<size_t>(n));
    end = !target.empty() && target[0] == '/' ? target : FolderOf(end) + "/" + target;
  }
  errno = ELOOP;
  return false;
}

// Why nothing can be made in `folder`, or empty when something can.
std::string FolderProblem(const std::string& folder) {
  struct stat status {};
  if (stat(folder.c_str(), &status) != 0) {
    if (errno == ENOENT) return "no such folder " + folder;
    return std::string(std::strerror(errno)) + " (the folder " + folder + ")";
  }
  if (!S_ISDIR(status.st_mode)) return folder + " is not a folder";
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    if (errno == EROFS) return "the folder " + folder + " is on a read-only file system";
    return "no permission to write in the folder " + folder;
  }
  return "";
}

// An output that does not exist yet, or a link that leads to nothing: the
// file is made where the links end.
bool NewFileTarget(const std::string& path, OutputTarget& target, std::string& problem) {
  std::string end;
  if (!FollowLinks(path, end)) {
    problem = CannotWrite(path);
    return false;
  }
  std::string why = FolderProblem(FolderOf(end));
  if (!why.empty()) {
    problem = CannotWrite(end == path ? path : path + " (a link to " + end + ")", why);
    return false;
  }
  target.file = end;
  target.way = OutputWay::kReplace;
  return true;
}

// An existing regular file, perhaps behind links: replaced where it lies.
bool RegularFileTarget(const std::string& path, OutputTarget& target, std::string& problem) {
  std::unique_ptr<char, decltype(&free)> real(realpath(path.c_str(), nullptr), &free);
  if (real == nullptr) {
    problem = CannotWrite(path);
    return false;
  }
  std::string why = FolderProblem(FolderOf(real.get()));
  if (!why.empty()) {
    problem = CannotWrite(path, why);
    return false;
  }
  target.file = real.get();
  target.way = OutputWay::kReplace;
  return true;
}

// /dev/stdout, /dev/fd/2 and the like, when the stream is a regular file:
// what the shell opened it as (truncated by >, appended to by >>) is kept.
bool NamesAnOpenStream(const std::string& path, OutputTarget& target) {
  struct stat link {};
  if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return false;
  for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    if (IsOpenFile(fd, path)) {
      target.way = OutputWay::kOpenFile;
      target.fd = fd;
      return true;
    }
  }
  return false;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// The permissions a newly created file of this kind gets under the umask.
mode_t CreationMode(FileMode mode) {
  mode_t mask = umask(0);
  umask(mask);
  return (mode == FileMode::kExecutable ? 0777 : 0666) & ~mask;
}

// The temporary file being written, as the signal handler sees it: a fixed
// buffer, since a handler may call nothing that allocates, and a flag that
// says whether the file exists. Both change only while the ending signals
// are blocked.
char gTemporaryPath[PATH_MAX];
volatile sig_atomic_t gTemporaryExists = 0;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr size_t kEndingSignalCount = std::size(kEndingSignals);

extern "C" void RemoveTemporaryAndEnd(int signal) {
  if (gTemporaryExists) unlink(gTemporaryPath);
  // SA_RESETHAND has put the default action back: raised again, the signal
  // ends the binder as it would have, once this handler returns.
  raise(signal);
}

sigset_t EndingSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kEndingSignals) sigaddset(&set, signal);
  return set;
}

// For the time of one replacement: the ending signals remove the temporary
// file before they end the binder, and SIGXFSZ is ignored, so that a write
// past the file size limit fails with EFBIG and is reported. A signal the
// binder was started with ignored stays ignored; every disposition is put
// back afterwards.
struct SignalsDuringWrite {
  struct sigaction saved[kEndingSignalCount];
  struct sigaction savedSizeLimit;

  SignalsDuringWrite() {
    struct sigaction remove {};
    remove.sa_handler = RemoveTemporaryAndEnd;
    // The flag is the sign bit of the int field.
    remove.sa_flags = static_cast<int>(SA_RESETHAND);
    sigfillset(&remove.sa_mask);
    for (size_t i = 0; i < kEndingSignalCount; ++i) {
      sigaction(kEndingSignals[i], nullptr, &saved[i]);
      if (saved[i].sa_handler != SIG_IGN) sigaction(kEndingSignals[i], &remove, nullptr);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &savedSizeLimit);
  }
  ~SignalsDuringWrite() {
    for (size_t i = 0; i < kEndingSignalCount; ++i) {
      sigaction(kEndingSignals[i], &saved[i], nullptr);
    }
    sigaction(SIGXFSZ, &savedSizeLimit, nullptr);
  }
  SignalsDuringWrite(const SignalsDuringWrite&) = delete;
  SignalsDuringWrite& operator=(const SignalsDuringWrite&) = delete;
};

// Runs `step` with the ending signals held back, so that the handler never
// sees the temporary file half made or half forgotten.
template <typename Step>
auto WithEndingSignalsBlocked(Step step) {
  sigset_t set = EndingSignalSet(), previous;
  sigprocmask(SIG_BLOCK, &set, &previous);
  auto result = step();
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return result;
}

std::string Replace(const OutputTarget& target, std::span<const uint8_t> bytes, FileMode mode) {
  std::string temporary = target.file + ".binder-XXXXXX";
  if (temporary.size() >= sizeof gTemporaryPath) {
    errno = ENAMETOOLONG;
    return CannotWrite(target.named);
  }
  SignalsDuringWrite signals;
  int fd = WithEndingSignalsBlocked([&] {
    int made = mkstemp(temporary.data());
    if (made >= 0) {
      std::memcpy(gTemporaryPath, temporary.c_str(), temporary.size() + 1);
      gTemporaryExists = 1;
    }
    return made;
  });
  if (fd < 0) {
    std::string why = errno == EACCES || errno == EPERM || errno == EROFS
                          ? FolderProblem(FolderOf(target.file))
                          : std::string();
    return why.empty() ? CannotWrite(target.named) : CannotWrite(target.named, why);
  }
  bool written = fchmod(fd, CreationMode(mode)) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
  std::string error = written ? "" : CannotWrite(target.named);
  if (close(fd) != 0 && error.empty()) error = CannotWrite(target.named);
  return WithEndingSignalsBlocked([&] {
    if (error.empty() && rename(temporary.c_str(), target.file.c_str()) != 0) {
      error = CannotWrite(target.named);
    }
    if (!error.empty()) unlink(temporary.c_str());
    gTemporaryExists = 0;
    return error;
  });
}

// A device or FIFO keeps what it is: opened as it stands, never truncated
// or synced (neither means anything to it), only written.
std::string WriteThrough(const OutputTarget& target, std::span<const uint8_t> bytes) {
  int fd = open(target.named.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return CannotWrite(target.named);
  std::string error = WriteAll(fd, bytes) ? "" : CannotWrite(target.named);
  if (close(fd) != 0 && error.empty()) error = CannotWrite(target.named);
  return error;
}

std::string WriteToSocket(const OutputTarget& target, std::span<const uint8_t> bytes) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (target.named.size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return CannotWrite(target.named);
  }
  std::memcpy(address.sun_path, target.named.c_str(), target.named.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return CannotWrite(target.named);
  bool written = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                 WriteAll(fd, bytes);
  std::string error = written ? "" : CannotWrite(target.named);
  close(fd);
  return error;
}

}  // namespace

bool FindOutputTarget(const std::string& path, OutputTarget& target, std::string& problem) {
  target = {path, path, OutputWay::kReplace};
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return NewFileTarget(path, target, problem);
    problem = CannotWrite(path);
    return false;
  }
  if (S_ISREG(status.st_mode) && NamesAnOpenStream(path, target)) return true;
  if (S_ISREG(status.st_mode)) return RegularFileTarget(path, target, problem);
  if (S_ISDIR(status.st_mode)) {
    problem = path + " is a directory";
    return false;
  }
  if (S_ISBLK(status.st_mode)) {
    problem = path + " is a block device; the binder writes no disk";
    return false;
  }
  target.way = S_ISSOCK(status.st_mode) ? OutputWay::kSocket : OutputWay::kWriteThrough;
  return true;
}

std::string WriteOutput(const OutputTarget& target, std::span<const uint8_t> bytes, FileMode mode) {
  switch (target.way) {
    case OutputWay::kWriteThrough:
      return WriteThrough(target, bytes);
    case OutputWay::kSocket:
      return WriteToSocket(target, bytes);
    case OutputWay::kOpenFile:
      return WriteAll(target.fd, bytes) ? "" : CannotWrite(target.named);
    case OutputWay::kReplace:
      break;
  }
  return Replace(target, bytes, mode);
}
