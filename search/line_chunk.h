// A chunk: consecutive lines folded into one buffer for a single skip-table
// pass, each line's folded text (cut at 255) followed by a separator byte that
// the pattern does not hold, so no occurrence can span two lines. The leftmost
// occurrence in the buffer lies in the first line that has one and is the
// leftmost in that line, which is the hit a line-by-line scan would give.
#pragma once

#include <array>
#include <cstdint>

#include "common/counted_string.h"
#include "search/folded_line.h"
#include "search/search_progress.h"
#include "search/substring_search.h"

// The scan tests the keyboard at every 80th line and a chunk holds the lines
// from one test to the next, so it holds at most 80.
inline constexpr unsigned kChunkLines = kProgressInterval;
// Every line takes at most 255 + 1 bytes. Writers copy whole pieces, some
// eight at a time, so there is room for that many beyond the last line.
inline constexpr unsigned kChunkSlack = 8 * kMaxPieceLength;
inline constexpr unsigned kChunkTextSize = kChunkLines * (kMaxFoldedLength + 1) + kChunkSlack;

struct LineChunk {
  unsigned firstLine = 0;
  unsigned lineCount = 0;
  // starts[k]: where line firstLine + k begins in `text`; starts[lineCount]
  // is one past the separator of the last line.
  std::array<uint16_t, kChunkLines + 1> starts{};
  unsigned length = 0;  // bytes of `text` in use, the last separator included
  std::array<uint8_t, kChunkTextSize> text;
};

// A byte that does not occur in the pattern: 13, which the line editor never
// admits (it takes 32 to 125 only), else the lowest byte the pattern lacks.
uint8_t SeparatorFor(const CountedString& pattern);

// Folds lines first .. first + count - 1 (count 1 to kChunkLines) into the
// chunk. Lines above lineCount are empty, as ExpandLine has them.
void FillLineChunk(unsigned first, unsigned count, uint8_t separator, LineChunk& chunk);

struct ChunkHit {
  unsigned line = 0;
  uint8_t position = 0;  // 1-based in the line; 0 for no hit
};

// The first line of the chunk that holds the pattern and the position of its
// leftmost occurrence there. `prepared` must not hold the chunk's separator.
ChunkHit FindInChunk(const PreparedPattern& prepared, const LineChunk& chunk);
