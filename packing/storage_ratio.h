// How compactly a manuscript's text is stored. Raw bytes count each line's
// characters and one line end; stored bytes count each line's stored bytes (a
// plain-line marker included) and its carriage return. The binder's statistics
// and the fragment trainer's reports both use this one measure.
#pragma once

#include <cstddef>
#include <cstdint>

struct StorageTally {
  uint64_t lines = 0;
  uint64_t rawBytes = 0;
  uint64_t storedBytes = 0;
};

// Counts one line of `characters` characters stored in `storedLength` bytes
// (the plain-line marker included, the carriage return not).
inline void CountStoredLine(StorageTally& tally, size_t characters, size_t storedLength) {
  tally.lines += 1;
  tally.rawBytes += characters + 1;
  tally.storedBytes += storedLength + 1;
}

inline void AddTally(StorageTally& total, const StorageTally& part) {
  total.lines += part.lines;
  total.rawBytes += part.rawBytes;
  total.storedBytes += part.storedBytes;
}

// Stored bytes per raw byte; 0 for no text at all.
inline double StorageRatio(const StorageTally& tally) {
  if (tally.rawBytes == 0) return 0.0;
  return static_cast<double>(tally.storedBytes) / static_cast<double>(tally.rawBytes);
}
