// Bytes for a file descriptor collected in a 1024-byte block and written a
// block at a time; a failed block makes the writer failed for good, so that a
// caller may test once per line whether anything of it was lost.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "output/watched_write.h"

// Writes all of `bytes` to `fd`, going on after partial writes and signals.
[[nodiscard]] bool WriteFully(int fd, std::string_view bytes);

class BlockWriter {
 public:
  static constexpr size_t kBlockSize = 1024;

  // A writer that waits for `fd` as long as it takes.
  explicit BlockWriter(int fd) : fd_(fd) {}
  // A writer for a non-blocking `fd` whose blocks go out as watched writes,
  // asking `stop` while the target takes nothing.
  BlockWriter(int fd, StopCheck stop) : fd_(fd), watched_(true), stop_(stop) {}

  // Adds bytes to the block, writing every block that fills. False when this
  // or an earlier write failed or was stopped.
  bool Write(std::string_view bytes);
  // Writes what the block holds. False when this or an earlier write failed
  // or was stopped.
  bool Flush();
  bool failed() const { return outcome_ == WriteOutcome::kFailed; }
  // The system's error number for the failed write of a writer that waits
  // as long as it takes (EIO where the system named none); 0 before.
  int error() const { return error_; }
  bool stopped() const { return outcome_ == WriteOutcome::kStopped; }

 private:
  bool Good() const { return outcome_ == WriteOutcome::kWritten; }
  WriteOutcome WriteBlock() const;

  int fd_;
  bool watched_ = false;
  StopCheck stop_ = nullptr;
  std::array<char, kBlockSize> block_{};
  size_t used_ = 0;
  WriteOutcome outcome_ = WriteOutcome::kWritten;
  int error_ = 0;
};
