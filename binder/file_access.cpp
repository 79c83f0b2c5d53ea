// Plain POSIX calls: open, read, write, fsync, rename. The temporary file is
// made with mkstemp so that two binders never write the same one.
#include "binder/file_access.h"

#include <fcntl.h>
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

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = Failure("open", path);
    return false;
  }
  bytes.clear();
  uint8_t buffer[65536];
  while (true) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = Failure("read", path);
      close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  close(fd);
  return true;
}

std::string WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                                FileMode mode) {
  std::string temporary = path + ".binder-XXXXXX";
  int fd = mkstemp(temporary.data());
  if (fd < 0) return Failure("create a temporary file beside", path);
  bool written = fchmod(fd, CreationMode(mode)) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
  std::string error = written ? "" : Failure("write", temporary);
  if (close(fd) != 0 && error.empty()) error = Failure("close", temporary);
  if (error.empty() && rename(temporary.c_str(), path.c_str()) != 0) {
    error = Failure("rename the finished output to", path);
  }
  if (!error.empty()) unlink(temporary.c_str());
  return error;
}
