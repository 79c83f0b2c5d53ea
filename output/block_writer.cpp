// Block-buffered writing to a descriptor. After a failure nothing more is
// written: the bytes behind a lost block would only make a file with a hole.
#include "output/block_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// The most one write hands over: Windows counts a write's bytes in 32 bits.
constexpr size_t kMostPerWrite = size_t{1} << 30;

}  // namespace

bool WriteFully(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto count = static_cast<unsigned>(std::min(bytes.size(), kMostPerWrite));
    const ssize_t written = ::write(fd, bytes.data(), count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

bool BlockWriter::Write(std::string_view bytes) {
  while (Good() && !bytes.empty()) {
    const size_t taken = std::min(bytes.size(), kBlockSize - used_);
    std::copy_n(bytes.data(), taken, block_.data() + used_);
    used_ += taken;
    bytes.remove_prefix(taken);
    if (used_ == kBlockSize) Flush();
  }
  return Good();
}

bool BlockWriter::Flush() {
  if (!Good()) return false;
  if (used_ > 0) {
    errno = 0;
    outcome_ = WriteBlock();
    if (failed()) error_ = errno != 0 ? errno : EIO;
  }
  used_ = 0;
  return Good();
}

WriteOutcome BlockWriter::WriteBlock() const {
  const std::string_view block(block_.data(), used_);
  if (watched_) return WriteWatched(fd_, block, stop_);
  return WriteFully(fd_, block) ? WriteOutcome::kWritten : WriteOutcome::kFailed;
}
