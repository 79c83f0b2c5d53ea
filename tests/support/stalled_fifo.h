// A FIFO standing for a printer or a file whose consumer has stopped reading:
// its read end is held open and never read, and it is filled to the brim
// first, so every later write to it finds no room at all.
#pragma once

#include <filesystem>
#include <string>

class StalledFifo {
 public:
  // Makes the FIFO at `path` (false from ok() when that fails).
  explicit StalledFifo(const std::filesystem::path& path);
  ~StalledFifo();
  StalledFifo(const StalledFifo&) = delete;
  StalledFifo& operator=(const StalledFifo&) = delete;

  bool ok() const { return readEnd_ >= 0 && filling_ > 0; }
  // Reads everything the FIFO holds now and returns what came after the
  // filling: the bytes some writer got into it.
  std::string Drain();

 private:
  int readEnd_ = -1;
  size_t filling_ = 0;
};
