// Bytes for a file descriptor collected in a 1024-byte block and written a
// block at a time; a failed block makes the writer failed for good, so that a
// caller may test once per line whether anything of it was lost.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// Writes all of `bytes` to `fd`, going on after partial writes and signals.
bool WriteFully(int fd, std::string_view bytes);

class BlockWriter {
 public:
  static constexpr size_t kBlockSize = 1024;

  explicit BlockWriter(int fd) : fd_(fd) {}

  // Adds bytes to the block, writing every block that fills. False when this
  // or an earlier write failed.
  bool Write(std::string_view bytes);
  // Writes what the block holds. False when this or an earlier write failed.
  bool Flush();
  bool failed() const { return failed_; }

 private:
  int fd_;
  std::array<char, kBlockSize> block_{};
  size_t used_ = 0;
  bool failed_ = false;
};
