// One line at a time: the plain-line marker chooses the piece table, and each
// piece is written eight bytes wide; its length says how far the line moves
// on, so a zero-length piece is overwritten by whatever comes next.
#include "search/folded_line.h"

#include <algorithm>
#include <cstring>

#include "manuscript/line_expansion.h"
#include "manuscript/line_index.h"
#include "manuscript/manuscript_image.h"
#include "search/fold_pieces.h"

namespace {

// Copies the pieces of the stored bytes from `next` up to the line's carriage
// return or `end`, stopping once 255 characters are reached, and returns the
// length written (up to 255 + 7). The bytes are taken in runs short enough that
// no run can pass 255, so only the line end is tested inside a run.
unsigned WritePieces(const PieceTable& pieces, const uint8_t* next, const uint8_t* end,
                     uint8_t* out) {
  unsigned length = 0;
  while (length < kMaxFoldedLength && next != end) {
    const size_t safe = std::max<size_t>(1, (kMaxFoldedLength - length) / kMaxPieceLength);
    const uint8_t* stop = next + std::min<size_t>(safe, static_cast<size_t>(end - next));
    for (; next != stop; ++next) {
      const uint8_t b = *next;
      if (b == code::kEndOfLine) return length;
      const uint64_t piece = pieces[b];
      std::memcpy(out + length, &piece, kMaxPieceLength);
      length += PieceLength(piece);
    }
  }
  return length;
}

}  // namespace

unsigned WriteFoldedLine(uint16_t n, uint8_t* out) {
  const ManuscriptHeader header = Header();
  if (n < 1 || n > header.lineCount()) return 0;
  // The same bounds as line expansion: the line's carriage return, or the
  // end of the text block, whichever comes first.
  const uint8_t* block = TextBlock();
  const uint8_t* end = block + layout::kTextBlockSize;
  const uint16_t offset = LocateLine(n);
  const uint8_t* next = offset < layout::kTextBlockSize ? block + offset : end;
  bool fragmentsOn = header.compressed() != 0;
  if (fragmentsOn && next != end && *next == code::kPlainLineMarker) {
    ++next;
    fragmentsOn = false;
  }
  const unsigned length = WritePieces(FoldPieces(fragmentsOn), next, end, out);
  return std::min(length, kMaxFoldedLength);
}

void ExpandFoldedLine(uint16_t n, FoldedLine& line) {
  line.length = WriteFoldedLine(n, line.chars.data());
}
