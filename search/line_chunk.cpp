// Filling a chunk writes the lines back to back, each followed by its
// separator. Lines that lie one after the other in the text block, each
// starting right behind the carriage return of the one before, are folded in
// a single pass over their stored bytes, the carriage returns becoming the
// separators; the pass records where each line ends and is checked afterwards
// against what folding line by line gives (no carriage return inside a line,
// no line longer than 255). Any other line, or a run that fails the check, is
// folded on its own. Finding maps the index of the one skip-table pass back to
// a line through the table of line starts.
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
  // A line that can go into a run: it exists, starts inside the block and is
  // read with the same piece table as the whole manuscript (no plain-line
  // marker).
  bool Runnable(unsigned n) const {
    if (!Exists(n) || Offset(n) >= layout::kTextBlockSize) return false;
    return !compressed || block[Offset(n)] != code::kPlainLineMarker;
  }
  // Line n follows line n - 1 directly: it starts later, right behind a
  // carriage return.
  bool Follows(unsigned n) const {
    return Offset(n) > Offset(n - 1) && block[Offset(n) - 1] == code::kEndOfLine;
  }
};

// True when one of the eight bytes is a carriage return.
bool HasEndOfLine(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  const uint64_t x = word ^ (kOnes * code::kEndOfLine);
  return ((x - kOnes) & ~x & (kOnes << 7)) != 0;
}

// Where one pass over stored bytes puts its lines in the chunk.
struct Run {
  unsigned firstIndex;  // chunk index of the run's first line
  unsigned lines;
  const uint8_t* from;  // the first line's first stored byte
  const uint8_t* to;    // one past the last line's carriage return
};

// The longest run of lines from chunk index k on, at least one line long
// when line k is runnable; 0 lines otherwise.
Run FindRun(const StoredText& stored, const LineChunk& chunk, unsigned k) {
  const unsigned first = chunk.firstLine + k;
  Run run{k, 0, nullptr, nullptr};
  if (!stored.Runnable(first)) return run;
  const unsigned limit = chunk.lineCount - k;
  unsigned lines = 1;
  while (lines < limit && stored.Runnable(first + lines) && stored.Follows(first + lines)) {
    ++lines;
  }
  const uint8_t* lastStart = stored.block + stored.Offset(first + lines - 1);
  const void* lastReturn =
      std::memchr(lastStart, code::kEndOfLine, static_cast<size_t>(stored.end - lastStart));
  if (lastReturn == nullptr) return run;
  run.lines = lines;
  run.from = stored.block + stored.Offset(first);
  run.to = static_cast<const uint8_t*>(lastReturn) + 1;
  return run;
}

// Folds the run's stored bytes in one pass into the chunk from `at` on.
// Returns where the run ends in the chunk, or 0 when the result is not the
// line-by-line one or would not fit, in which case the chunk beyond `at` is
// scrap. Most words of eight stored bytes hold no carriage return and are
// copied without looking at the bytes. Everything the pass reads besides the
// stored bytes and the pieces is held in locals: as far as the compiler
// knows, a store through the byte pointer could change it, and it would be
// read again after every piece.
unsigned FoldRun(const PieceTable& pieces, const Run& run, unsigned at, LineChunk& chunk) {
  uint8_t* const out = chunk.text.data();
  // Lines of at most 255 characters always fit; a longer one fails the
  // check below anyway, so running out of room only ends the run early.
  const size_t lastRoomyLength = chunk.text.size() - kWordRoom;
  const uint8_t* const to = run.to;
  const size_t lines = run.lines;
  // ends[i]: where line i of the run ends, its separator included. A word
  // with line ends is only taken while no more than `lines` have been seen,
  // so there is room for its eight.
  std::array<size_t, kChunkLines + kWord> ends;
  size_t length = at;
  size_t returns = 0;
  auto put = [&](uint8_t b) {
    const uint64_t piece = pieces[b];
    std::memcpy(out + length, &piece, kMaxPieceLength);
    length += PieceLength(piece);
    if (b == code::kEndOfLine) ends[returns++] = length;
  };
  const uint8_t* next = run.from;
  for (; to - next >= static_cast<ptrdiff_t>(kWord); next += kWord) {
    if (length > lastRoomyLength) return 0;
    uint64_t word;
    std::memcpy(&word, next, kWord);
    if (HasEndOfLine(word)) {
      if (returns > lines) return 0;
#pragma GCC unroll 8
      for (unsigned j = 0; j < kWord; ++j) put(next[j]);
      continue;
    }
#pragma GCC unroll 8
    for (unsigned j = 0; j < kWord; ++j) {
      const uint64_t piece = pieces[next[j]];
      std::memcpy(out + length, &piece, kMaxPieceLength);
      length += PieceLength(piece);
    }
  }
  if (length > lastRoomyLength || returns > lines) return 0;
  for (; next != to; ++next) put(*next);
  if (returns != lines) return 0;
  for (unsigned i = 0; i < lines; ++i) {
    const size_t start = i == 0 ? at : ends[i - 1];
    if (ends[i] - 1 - start > kMaxFoldedLength) return 0;
    chunk.starts[run.firstIndex + i] = static_cast<uint16_t>(start);
  }
  return static_cast<unsigned>(length);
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
  // Runs put the carriage return between their lines, so they serve only
  // that separator.
  const bool runs = separator == code::kEndOfLine;
  const PieceTable& pieces = FoldPieces(stored.compressed);
  unsigned at = 0;
  for (unsigned k = 0; k < count;) {
    const Run run = runs ? FindRun(stored, chunk, k) : Run{k, 0, nullptr, nullptr};
    const unsigned end = run.lines > 0 ? FoldRun(pieces, run, at, chunk) : 0;
    if (end != 0) {
      at = end;
      k += run.lines;
      continue;
    }
    // Line by line: the run's lines when it failed its check, else line k.
    const unsigned single = std::max(run.lines, 1u);
    for (unsigned i = 0; i < single; ++i) at = FoldSingleLine(k + i, at, separator, chunk);
    k += single;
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
