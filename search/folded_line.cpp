// Two piece tables, one for lines read with fragments on and one for lines
// read with them off (an uncompressed manuscript, or a line behind the
// plain-line marker), built once from the fragment table and the fold.
#include "search/folded_line.h"

#include <cstring>

#include "manuscript/fragment_table.h"
#include "manuscript/line_expansion.h"
#include "manuscript/line_index.h"
#include "manuscript/manuscript_image.h"
#include "search/substring_search.h"

namespace {

constexpr unsigned kMaxPlainLength = 255;

struct Piece {
  std::array<uint8_t, kMaxPieceLength> chars{};
  uint8_t length = 0;
};

using PieceTable = std::array<Piece, 256>;

Piece PieceOf(uint8_t b, bool fragmentsOn) {
  const ByteFold& fold = UpperCaseFold();
  Piece piece;
  if (b == code::kTab) {
    piece.chars.fill(' ');
    piece.length = kMaxPieceLength;
  } else if (fragmentsOn && IsFragmentCode(b)) {
    for (char c : FragmentText(kFragmentTable, b)) {
      piece.chars[piece.length++] = fold[static_cast<uint8_t>(c)];
    }
  } else if (!IsAttributeCode(b)) {
    piece.chars[0] = fold[b];
    piece.length = 1;
  }
  return piece;
}

PieceTable MakePieceTable(bool fragmentsOn) {
  PieceTable table;
  for (unsigned b = 0; b < 256; ++b) table[b] = PieceOf(static_cast<uint8_t>(b), fragmentsOn);
  return table;
}

const PieceTable& Pieces(bool fragmentsOn) {
  static const PieceTable on = MakePieceTable(true);
  static const PieceTable off = MakePieceTable(false);
  return fragmentsOn ? on : off;
}

}  // namespace

void ExpandFoldedLine(uint16_t n, FoldedLine& line) {
  line.length = 0;
  if (n < 1 || n > Header().lineCount()) return;
  // The same bounds as line expansion: the line's carriage return, or the
  // end of the text block, whichever comes first.
  const uint8_t* block = TextBlock();
  const uint8_t* end = block + layout::kTextBlockSize;
  const uint16_t offset = LocateLine(n);
  const uint8_t* next = offset < layout::kTextBlockSize ? block + offset : end;
  bool fragmentsOn = Header().compressed() != 0;
  if (fragmentsOn && next != end && *next == code::kPlainLineMarker) {
    ++next;
    fragmentsOn = false;
  }
  const PieceTable& pieces = Pieces(fragmentsOn);
  unsigned length = 0;
  for (; next != end && *next != code::kEndOfLine && length < kMaxPlainLength; ++next) {
    const Piece& piece = pieces[*next];
    std::memcpy(line.chars.data() + length, piece.chars.data(), kMaxPieceLength);
    length += piece.length;
  }
  line.length = length < kMaxPlainLength ? length : kMaxPlainLength;
}
