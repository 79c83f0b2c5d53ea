// File operations on the local file system. Opening never blocks (a FIFO
// without a reader is simply not creatable), never makes the file the
// reader's controlling terminal, and leaves the file non-blocking, so that a
// FIFO whose reader stops reading cannot hold the reader in a write. A
// terminal is never written to.
#include "output/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kCommonFlags = O_NOCTTY | O_CLOEXEC | O_NONBLOCK;

}  // namespace

bool FileExists(const std::string& path) {
  struct stat entry {};
  if (::lstat(path.c_str(), &entry) != 0) return false;
  if (!S_ISLNK(entry.st_mode)) return !S_ISDIR(entry.st_mode);
  struct stat target {};
  return ::stat(path.c_str(), &target) != 0 || !S_ISDIR(target.st_mode);
}

bool IsFifoOrDevice(const std::string& path) {
  struct stat facts {};
  return ::stat(path.c_str(), &facts) == 0 &&
         (S_ISFIFO(facts.st_mode) || S_ISCHR(facts.st_mode) || S_ISBLK(facts.st_mode));
}

int CreateTextFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | kCommonFlags, 0666);
  if (fd >= 0 && ::isatty(fd)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool CloseTextFile(int fd) {
  return ::close(fd) == 0;
}

void DiscardTextFile(int fd, const std::string& path) {
  struct stat opened {};
  struct stat named {};
  if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)) {
    const bool sameEntry = ::lstat(path.c_str(), &named) == 0 && S_ISREG(named.st_mode) &&
                           named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
    if (sameEntry) {
      ::unlink(path.c_str());
    } else {
      (void)::ftruncate(fd, 0);
    }
  }
  ::close(fd);
}
