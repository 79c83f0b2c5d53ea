// The two piece tables are built once, on first use, from the built-in
// fragment table and the a-to-z fold.
#include "search/fold_pieces.h"

#include <algorithm>
#include <cstring>

#include "manuscript/fragment_table.h"
#include "manuscript/line_expansion.h"
#include "search/substring_search.h"

namespace {

// A fragment leaves the top byte free for its length.
static_assert(kMaxFragmentLength < kMaxPieceLength);
static_assert(' ' == 4 * kMaxPieceLength);

uint64_t MakePiece(const uint8_t* chars, unsigned length) {
  std::array<uint8_t, kMaxPieceLength> bytes{};
  std::copy(chars, chars + length, bytes.begin());
  if (length < kMaxPieceLength) bytes[kMaxPieceLength - 1] = static_cast<uint8_t>(4 * length);
  uint64_t piece;
  std::memcpy(&piece, bytes.data(), kMaxPieceLength);
  return piece;
}

PieceTable MakePieceTable(bool fragmentsOn) {
  const ByteFold& fold = UpperCaseFold();
  PieceTable table;
  for (unsigned value = 0; value < 256; ++value) {
    const uint8_t b = static_cast<uint8_t>(value);
    uint8_t chars[kMaxPieceLength];
    unsigned length = 0;
    if (b == code::kTab) {
      std::fill(chars, chars + kMaxPieceLength, ' ');
      length = kMaxPieceLength;
    } else if (fragmentsOn && IsFragmentCode(b)) {
      for (char c : FragmentText(kFragmentTable, b))
        chars[length++] = fold[static_cast<uint8_t>(c)];
    } else if (!IsAttributeCode(b)) {
      chars[length++] = fold[b];
    }
    table[b] = MakePiece(chars, length);
  }
  return table;
}

}  // namespace

const PieceTable& FoldPieces(bool fragmentsOn) {
  static const PieceTable on = MakePieceTable(true);
  static const PieceTable off = MakePieceTable(false);
  return fragmentsOn ? on : off;
}
