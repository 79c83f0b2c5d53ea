// The plain-text-to-screen mapping walks a stored line once, advancing two
// counters side by side: the plain-text position as ExpandLine (keepCodes
// false) counts it, and the screen column as LayoutTextRow counts it, with the
// same reading of the line (plain-line marker, fragments on or off, the shift
// skipping whole bytes while the column total is at most the shift).
#include "manuscript/hit_columns.h"

#include "common/screen_columns.h"
#include "manuscript/manuscript_image.h"
#include "manuscript/stored_line.h"

namespace {

// What one stored byte adds: characters to the plain text and columns to the
// screen row (equal except for "~", which is kept but takes no column).
struct ByteExtent {
  unsigned plain;
  unsigned screen;
};

ByteExtent ExtentOf(uint8_t b, bool fragmentsOn) {
  if (IsHiddenTilde(b)) return {1, 0};
  const unsigned width = ScreenWidth(b, fragmentsOn);
  return {width, width};
}

// Gives plain positions from `position` on the columns from `column` on, for
// `count` characters, within the plain text's 255 and the row's 80.
void MapRun(PlainTextColumns& columns, unsigned position, unsigned column, unsigned count) {
  for (unsigned i = 0; i < count && position + i <= kCountedStringCapacity; ++i) {
    if (column + i <= kScreenColumns) columns[position + i] = static_cast<uint8_t>(column + i);
  }
}

}  // namespace

PlainTextColumns ScreenColumnsOfPlainText(uint16_t n, uint8_t shift) {
  PlainTextColumns columns{};
  if (n < 1 || n > Header().lineCount()) return columns;
  StoredLine line = ReadStoredLine(n);
  unsigned position = 1;                    // plain-text position of the next character
  unsigned column = Header().leftMargin();  // screen columns used so far, unshifted
  // The bytes hidden by the shift keep their plain positions but get no column.
  if (shift > 0) {
    for (; !line.AtEnd() && column <= shift; ++line.next) {
      const ByteExtent extent = ExtentOf(*line.next, line.fragmentsOn);
      position += extent.plain;
      column += extent.screen;
    }
  }
  for (; !line.AtEnd() && position <= kCountedStringCapacity; ++line.next) {
    const ByteExtent extent = ExtentOf(*line.next, line.fragmentsOn);
    if (extent.screen > 0) MapRun(columns, position, column - shift + 1, extent.plain);
    position += extent.plain;
    column += extent.screen;
  }
  return columns;
}
