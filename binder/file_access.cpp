// Plain POSIX calls: open, read, write, fsync, rename. The temporary file is
// made with mkstemp so that two binders never write the same one.
#include "binder/file_access.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string Failure(const std::string& what, const std::string& path) {
  return "cannot " + what + " " + path + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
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

// Reads until the end of the file or until more than `limit` bytes came.
bool ReadUpTo(int fd, size_t limit, std::vector<uint8_t>& bytes) {
  uint8_t buffer[65536];
  while (bytes.size() <= limit) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  return true;
}

// The temporary file being written, as the signal handler sees it: a fixed
// buffer, since a handler may call nothing that allocates, and a flag that
// says whether the file exists. Both change only while the ending signals
// are blocked.
char gTemporaryPath[PATH_MAX];
volatile sig_atomic_t gTemporaryExists = 0;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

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

// For the time of one output: the ending signals remove the temporary file
// before they end the binder, and SIGXFSZ is ignored, so that a write past
// the file size limit fails with EFBIG and is reported. A signal the binder
// was started with ignored stays ignored; every disposition is put back
// afterwards.
struct SignalsDuringWrite {
  struct sigaction saved[3];
  struct sigaction savedSizeLimit;

  SignalsDuringWrite() {
    struct sigaction remove {};
    remove.sa_handler = RemoveTemporaryAndEnd;
    // The flag is the sign bit of the int field.
    remove.sa_flags = static_cast<int>(SA_RESETHAND);
    sigfillset(&remove.sa_mask);
    for (size_t i = 0; i < 3; ++i) {
      sigaction(kEndingSignals[i], nullptr, &saved[i]);
      if (saved[i].sa_handler != SIG_IGN) sigaction(kEndingSignals[i], &remove, nullptr);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &savedSizeLimit);
  }
  ~SignalsDuringWrite() {
    for (size_t i = 0; i < 3; ++i) sigaction(kEndingSignals[i], &saved[i], nullptr);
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

}  // namespace

ReadOutcome ReadWholeStream(int fd, const std::string& name, size_t limit,
                            std::vector<uint8_t>& bytes, std::string& error) {
  bytes.clear();
  struct stat status {};
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    if (static_cast<unsigned long long>(status.st_size) > limit) return ReadOutcome::kTooLarge;
    bytes.reserve(static_cast<size_t>(status.st_size));
  }
  if (!ReadUpTo(fd, limit, bytes)) {
    error = Failure("read", name);
    return ReadOutcome::kFailed;
  }
  if (bytes.size() > limit) {
    bytes.clear();
    bytes.shrink_to_fit();
    return ReadOutcome::kTooLarge;
  }
  return ReadOutcome::kRead;
}

ReadOutcome ReadWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes,
                          std::string& error) {
  bytes.clear();
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = Failure("open", path);
    return ReadOutcome::kFailed;
  }
  ReadOutcome outcome = ReadWholeStream(fd, path, limit, bytes, error);
  close(fd);
  return outcome;
}

bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool IsOpenFile(int fd, const std::string& path) {
  struct stat open {
  }, named{};
  return fstat(fd, &open) == 0 && stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

std::string WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                                FileMode mode) {
  std::string temporary = path + ".binder-XXXXXX";
  if (temporary.size() >= sizeof gTemporaryPath) {
    errno = ENAMETOOLONG;
    return Failure("create a temporary file beside", path);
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
  if (fd < 0) return Failure("create a temporary file beside", path);
  bool written = fchmod(fd, CreationMode(mode)) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
  std::string error = written ? "" : Failure("write", temporary);
  if (close(fd) != 0 && error.empty()) error = Failure("close", temporary);
  return WithEndingSignalsBlocked([&] {
    if (error.empty() && rename(temporary.c_str(), path.c_str()) != 0) {
      error = Failure("rename the finished output to", path);
    }
    if (!error.empty()) unlink(temporary.c_str());
    gTemporaryExists = 0;
    return error;
  });
}
