// The hit on the page. The marked cells come from the same walk of the stored
// line that lays out the row, so the mark sits on the found text even when the
// page is shifted sideways or the line holds tabs and "~" before the hit.
#include "search/hit_display.h"

#include "console/screen_writer.h"
#include "console/windows.h"
#include "manuscript/hit_columns.h"
#include "viewer/display/viewer_state.h"

namespace {

// Lines up to this one are shown from the top of the manuscript.
constexpr uint16_t kLinesAboveHitRow = 10;
constexpr uint8_t kHitRow = 12;

void RecolourCell(uint8_t column, uint8_t row) {
  CountedString character;
  AppendChar(character, CellCharacter(column, row));
  PutText(column, row, TheViewer().foundAttribute, character);
}

}  // namespace

uint8_t PlaceViewOnHit(uint16_t line) {
  if (line <= kLinesAboveHitRow) {
    SetTopLine(1);
    return static_cast<uint8_t>(line + 1);
  }
  SetTopLine(static_cast<uint16_t>(line - kLinesAboveHitRow));
  return kHitRow;
}

void MarkFoundText(uint16_t line, uint8_t row, uint8_t position, uint8_t length) {
  // Only text rows show manuscript lines; a screen too short for the hit row
  // has nothing to mark.
  if (row < 2 || row >= View().screenRows) return;
  const PlainTextColumns columns = ScreenColumnsOfPlainText(line, View().shift);
  for (unsigned p = position; p < unsigned{position} + length && p < columns.size(); ++p) {
    if (columns[p] != 0) RecolourCell(columns[p], row);
  }
}
