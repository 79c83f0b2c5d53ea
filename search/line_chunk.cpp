// Filling a chunk writes the lines back to back, each followed by its
// separator. Lines whose index entries rise one after the other are folded in
// a single pass over the stored bytes from the first one's start to the last
// one's carriage return, the carriage returns becoming the separators. The
// pass notes where each carriage return stood; afterwards the leading lines
// that came out as folding line by line gives them are kept: each starts right
// behind the carriage return of the one before, has no plain-line marker and
// is at most 255 characters long. The first line that fails is folded on its
// own, and the next pass starts behind it. Finding maps the index of the one
// skip-table pass back to a line through the table of line starts.
#include "search/line_chunk.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "manuscript/line_expansion.h"
#include "manuscript/manuscript_image.h"

namespace {

constexpr uint8_t kPreferredSeparator = code::kEndOfLine;
constexpr unsigned kWord = 8;  // stored bytes read at a time in a run
// The most a run writes for one word, from the current length on.
constexpr unsigned kWordRoom = kWord * kMaxPieceLength;
static_assert(kWordRoom <= kChunkSlack);

bool Holds(const CountedString& pattern, uint8_t b) {
  return std::find(pattern.begin(), pattern.end(), b) != pattern.end();
}

// The stored lines of the bound manuscript, read the way line expansion
// reads them.
struct StoredText {
  ManuscriptHeader header = Header();
  const uint8_t* block = TextBlock();
  const uint8_t* end = block + layout::kTextBlockSize;
  bool compressed = header.compressed() != 0;

  bool Exists(unsigned n) const { return n >= 1 && n <= header.lineCount(); }
  // Where line n starts (its line index entry, as LocateLine gives it).
  uint16_t Offset(unsigned n) const { return header.lineOffset(n); }
  bool StartsInside(unsigned n) const { return Offset(n) < layout::kTextBlockSize; }
  // Read with the piece table of the whole manuscript: no plain-line marker.
  bool Unmarked(const uint8_t* start) const {
    return !compressed || *start != code::kPlainLineMarker;
  }
};

// True when one of the eight bytes is a carriage return.
bool HasEndOfLine(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  const uint64_t x = word ^ (kOnes * code::kEndOfLine);
  return ((x - kOnes) & ~x & (kOnes << 7)) != 0;
}

// The lines one pass folds: from chunk index `firstIndex` on, `lines` lines
// whose entries rise, read from the first one's start up to the last one's
// carriage return.
struct Run {
  unsigned firstIndex;
  unsigned lines;
  const uint8_t* from;
  const uint8_t* to;  // one past the last line's carriage return
};

// The run from chunk index k on; no lines when line k cannot start one (it
// does not exist, starts outside the block or behind the marker, or has no
// carriage return before the block's end).
Run FindRun(const StoredText& stored, const LineChunk& chunk, unsigned k) {
  const unsigned first = chunk.firstLine + k;
  Run run{k, 0, nullptr, nullptr};
  if (!stored.Exists(first) || !stored.StartsInside(first)) return run;
  if (!stored.Unmarked(stored.block + stored.Offset(first))) return run;
  const unsigned limit = chunk.lineCount - k;
  uint16_t lastOffset = stored.Offset(first);
  unsigned lines = 1;
  for (; lines < limit && stored.Exists(first + lines); ++lines) {
    const uint16_t offset = stored.Offset(first + lines);
    if (offset <= lastOffset || offset >= layout::kTextBlockSize) break;
    lastOffset = offset;
  }
  const uint8_t* lastStart = stored.block + lastOffset;
  const void* lastReturn =
      std::memchr(lastStart, code::kEndOfLine, static_cast<size_t>(stored.end - lastStart));
  if (lastReturn == nullptr) return run;
  run.lines = lines;
  run.from = stored.block + stored.Offset(first);
  run.to = static_cast<const uint8_t*>(lastReturn) + 1;
  return run;
}

// Where a pass left the chunk: the leading lines of its run that came out
// right, and where the last of them ends.
struct Folded {
  unsigned lines;
  unsigned end;
};

// Folds the run's stored bytes in one pass into the chunk from `at` on and
// keeps the leading lines that check out; the chunk behind those is scrap.
// Most words of eight stored bytes hold no carriage return and are copied
// without a test per byte. Everything the pass reads besides the stored bytes
// and the pieces is held in locals: as far as the compiler knows, a store
// through the byte pointer could change it, and it would be read again after
// every piece.
Folded FoldRun(const StoredText& stored, const PieceTable& pieces, const Run& run, unsigned at,
               LineChunk& chunk) {
  uint8_t* const out = chunk.text.data();
  // Lines of at most 255 characters always fit; running out of room can only
  // come from a longer one, which fails its check anyway.
  const size_t lastRoomyLength = chunk.text.size() - kWordRoom;
  const uint8_t* const from = run.from;
  const uint8_t* const to = run.to;
  const size_t lines = run.lines;
  // For the i-th carriage return of the pass: where its separator ends in
  // the chunk and where it stood in the block. A word with carriage returns
  // is only taken while no more than `lines` have been seen, so there is
  // room for its eight.
  std::array<size_t, kChunkLines + kWord> ends;
  std::array<const uint8_t*, kChunkLines + kWord> returnsAt;
  size_t length = at;
  size_t returns = 0;
  auto put = [&](const uint8_t* b) {
    const uint64_t piece = pieces[*b];
    std::memcpy(out + length, &piece, kMaxPieceLength);
    length += PieceLength(piece);
    if (*b == code::kEndOfLine) {
      ends[returns] = length;
      returnsAt[returns++] = b;
    }
  };
  const uint8_t* next = from;
  for (; to - next >= static_cast<ptrdiff_t>(kWord) && length <= lastRoomyLength; next += kWord) {
    uint64_t word;
    std::memcpy(&word, next, kWord);
    if (HasEndOfLine(word)) {
      if (returns > lines) break;
#pragma GCC unroll 8
      for (unsigned j = 0; j < kWord; ++j) put(next + j);
      continue;
    }
#pragma GCC unroll 8
    for (unsigned j = 0; j < kWord; ++j) {
      const uint64_t piece = pieces[static_cast<uint8_t>(word >> (8 * j))];
      std::memcpy(out + length, &piece, kMaxPieceLength);
      length += PieceLength(piece);
    }
  }
  if (to - next < static_cast<ptrdiff_t>(kWord) && length <= lastRoomyLength && returns <= lines) {
    for (; next != to; ++next) put(next);
  }
  // Line i is right when it starts behind the carriage return that ended
  // line i - 1, which makes the next carriage return its own end.
  const size_t seen = std::min(returns, lines);
  unsigned good = 0;
  for (; good < seen; ++good) {
    const size_t start = good == 0 ? at : ends[good - 1];
    if (ends[good] - 1 - start > kMaxFoldedLength) break;
    if (good > 0) {
      const uint8_t* lineStart =
          stored.block + stored.Offset(chunk.firstLine + run.firstIndex + good);
      if (lineStart != returnsAt[good - 1] + 1 || !stored.Unmarked(lineStart)) break;
    }
    chunk.starts[run.firstIndex + good] = static_cast<uint16_t>(start);
  }
  return {good, good == 0 ? at : static_cast<unsigned>(ends[good - 1])};
}

// Folds chunk line k on its own at `at`; returns where it ends.
unsigned FoldSingleLine(unsigned k, unsigned at, uint8_t separator, LineChunk& chunk) {
  chunk.starts[k] = static_cast<uint16_t>(at);
  const unsigned n = chunk.firstLine + k;
  // Line numbers are 16-bit; beyond that no line exists.
  if (n <= UINT16_MAX) at += WriteFoldedLine(static_cast<uint16_t>(n), chunk.text.data() + at);
  chunk.text[at] = separator;
  return at + 1;
}

}  // namespace

uint8_t SeparatorFor(const CountedString& pattern) {
  if (!Holds(pattern, kPreferredSeparator)) return kPreferredSeparator;
  // A pattern has at most 255 bytes, so some byte value is always missing.
  unsigned b = 0;
  while (Holds(pattern, static_cast<uint8_t>(b))) ++b;
  return static_cast<uint8_t>(b);
}

void FillLineChunk(unsigned first, unsigned count, uint8_t separator, LineChunk& chunk) {
  chunk.firstLine = first;
  chunk.lineCount = count;
  const StoredText stored;
  // Passes put the carriage return between their lines, so they serve only
  // that separator.
  const bool passes = separator == code::kEndOfLine;
  const PieceTable& pieces = FoldPieces(stored.compressed);
  unsigned at = 0;
  for (unsigned k = 0; k < count;) {
    const Run run = passes ? FindRun(stored, chunk, k) : Run{k, 0, nullptr, nullptr};
    const Folded folded = run.lines > 0 ? FoldRun(stored, pieces, run, at, chunk) : Folded{0, at};
    at = folded.end;
    k += folded.lines;
    // The line the pass could not take, or one that starts no pass.
    if (folded.lines < std::max(run.lines, 1u)) at = FoldSingleLine(k++, at, separator, chunk);
  }
  chunk.starts[count] = static_cast<uint16_t>(at);
  chunk.length = at;
}

ChunkHit FindInChunk(const PreparedPattern& prepared, const LineChunk& chunk) {
  // Four parts of about equal size, cut at line starts, so that no
  // occurrence runs across a cut.
  PartBounds bounds;
  const uint16_t* starts = chunk.starts.data();
  const uint16_t* startsEnd = starts + chunk.lineCount;
  for (unsigned j = 0; j < kParts; ++j) {
    const size_t wanted = chunk.length * j / kParts;
    bounds[j] = *std::lower_bound(starts, startsEnd, wanted);
  }
  bounds[0] = 0;
  bounds[kParts] = chunk.length;
  const size_t at = FindPatternInParts(prepared, chunk.text.data(), bounds);
  if (at == kNoMatch) return {};
  // The line whose start is the last one at or before the hit.
  const uint16_t* after = std::upper_bound(starts, startsEnd, at);
  const unsigned k = static_cast<unsigned>(after - starts) - 1;
  return {chunk.firstLine + k, static_cast<uint8_t>(at - starts[k] + 1)};
}
