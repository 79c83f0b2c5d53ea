// Plain POSIX calls: open, read, fstat, stat.
#include "binder/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Reads errno as the failed call left it, so it has to run before any other call that could change
// it.
std::string Failure(const std::string& what, const std::string& path) {
  return "cannot " + what + " " + path + ": " + std::strerror(errno);
}

// Reads until the end of the file or until more than `limit` bytes came.
bool ReadUpTo(int fd, size_t limit, std::vector<uint8_t>& bytes) {
  uint8_t buffer[65536];
  // Goes on at exactly `limit` bytes, since only one more read tells a file that ends there from a
  // longer one; the last read may overshoot by up to a buffer.
  while (bytes.size() <= limit) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    // A signal came before any data did, so the read is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  return true;
}

}  // namespace

ReadOutcome ReadWholeStream(int fd, const std::string& name, size_t limit,
                            std::vector<uint8_t>& bytes, std::string& error) {
  bytes.clear();
  struct stat status {};
  // Only a regular file's size is used; pipes and terminals go straight to reading. The file may
  // still grow meanwhile, so the count is checked again after reading.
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
    // Clearing alone would keep the memory allocated.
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
  // Inode numbers are unique only within one device, so both must match; a failed stat gives
  // false.
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool IsOpenFile(int fd, const std::string& path) {
  struct stat open {
  }, named{};
  return fstat(fd, &open) == 0 && stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}
