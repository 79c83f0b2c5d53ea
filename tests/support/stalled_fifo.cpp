// The stalled FIFO: a write end of its own fills it until the system takes
// no more, and is closed again; the bytes stay for the read end.
#include "tests/support/stalled_fifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

StalledFifo::StalledFifo(const std::filesystem::path& path) {
  if (mkfifo(path.c_str(), 0600) != 0) return;
  readEnd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (readEnd_ < 0) return;
  const int writeEnd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (writeEnd < 0) return;
  const std::string block(4096, 'f');
  for (ssize_t n; (n = write(writeEnd, block.data(), block.size())) > 0;) {
    filling_ += static_cast<size_t>(n);
  }
  // A last partial page may still fit.
  for (ssize_t n; (n = write(writeEnd, block.data(), 1)) > 0;) filling_ += 1;
  close(writeEnd);
}

StalledFifo::~StalledFifo() {
  if (readEnd_ >= 0) close(readEnd_);
}

std::string StalledFifo::Drain() {
  std::string all;
  char buffer[4096];
  for (ssize_t n; (n = read(readEnd_, buffer, sizeof buffer)) > 0;) {
    all.append(buffer, static_cast<size_t>(n));
  }
  return all.size() > filling_ ? all.substr(filling_) : std::string();
}
