// The hit on the page. The marked cells come from the same walk of the stored
// line that lays out the row, so the mark sits on the found text even when the
// page is shifted sideways or the line holds tabs and "~" before the hit.
#include "search/hit_display.h"

#include "console/screen_writer.h"
#include "console/windows.h"
#include "manuscript/hit_columns.h"
#include "viewer/display/viewer_state.h"

namespace {

// The row a hit stands on. A screen of 12 rows or fewer has no row 12 among
// its text rows; there the hit stands on the last text row, the nearest to
// row 12, so that the found line is always in view.
constexpr uint8_t kHitRow = 12;

uint8_t HitRow() {
  const uint8_t lastTextRow = static_cast<uint8_t>(View().screenRows - 1);
  return lastTextRow < kHitRow ? lastTextRow : kHitRow;
}

void RecolourCell(uint8_t column, uint8_t row) {
  CountedString character;
  AppendChar(character, CellCharacter(column, row));
  PutText(column, row, TheViewer().foundAttribute, character);
}

}  // namespace

uint8_t PlaceViewOnHit(uint16_t line) {
  // Lines that fit above the hit row are shown from the top of the manuscript.
  const uint16_t linesAboveHitRow = static_cast<uint16_t>(HitRow() - 2);
  if (line <= linesAboveHitRow + 1) {
    SetTopLine(1);
    return static_cast<uint8_t>(line + 1);
  }
  SetTopLine(static_cast<uint16_t>(line - linesAboveHitRow));
  return HitRow();
}

void MarkFoundText(uint16_t line, uint8_t row, uint8_t position, uint8_t length) {
  // Only text rows show manuscript lines.
  if (row < 2 || row >= View().screenRows) return;
  const PlainTextColumns columns = ScreenColumnsOfPlainText(line, View().shift);
  for (unsigned p = position; p < unsigned{position} + length && p < columns.size(); ++p) {
    if (columns[p] != 0) RecolourCell(columns[p], row);
  }
}
