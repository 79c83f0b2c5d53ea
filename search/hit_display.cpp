// The hit on the page. The marked cells come from the same walk of the stored
// line that lays out the row, so the mark sits on the found text even when the
// page is shifted sideways or the line holds tabs and "~" before the hit.
#include "search/hit_display.h"

#include "console/screen_writer.h"
#include "console/windows.h"
#include "manuscript/hit_columns.h"
#include "search/search_state.h"
#include "viewer/display/page_display.h"
#include "viewer/display/status_lines.h"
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

// Sets currentLine and linesAbove for a hit in `line`: lines that fit above
// the hit row are shown from the top of the manuscript. The shift is kept.
void PlaceViewOnHit(uint16_t line) {
  const uint16_t linesAboveHitRow = static_cast<uint16_t>(HitRow() - 2);
  SetTopLine(line <= linesAboveHitRow + 1 ? 1 : static_cast<uint16_t>(line - linesAboveHitRow));
}

// The view the hit was placed in, as the record keeps it.
void NoteHitView(SearchHit& hit) {
  hit.topLine = View().currentLine;
  hit.shift = View().shift;
  hit.screenRows = View().screenRows;
}

bool ViewMovedSince(const SearchHit& hit) {
  return View().currentLine != hit.topLine || View().shift != hit.shift;
}

// The text row that shows `line`, or 0 when none does.
uint8_t RowOfLine(uint16_t line) {
  if (line <= View().linesAbove) return 0;
  const unsigned row = line - View().linesAbove + 1u;
  return row < View().screenRows ? static_cast<uint8_t>(row) : 0;
}

void RecolourCell(uint8_t column, uint8_t row) {
  CountedString character;
  AppendChar(character, CellCharacter(column, row));
  PutText(column, row, TheViewer().foundAttribute, character);
}

// Re-colours the cells that show the found text at the current shift; only
// their attribute changes. Characters that are not on the screen (hidden by
// the shift, "~", past column 80) have no cell to mark.
void MarkHit(const SearchHit& hit) {
  const uint8_t row = RowOfLine(hit.line);
  if (row == 0) return;
  const PlainTextColumns columns = ScreenColumnsOfPlainText(hit.line, View().shift);
  const unsigned end = unsigned{hit.position} + hit.length;
  for (unsigned p = hit.position; p < end && p < columns.size(); ++p) {
    if (columns[p] != 0) RecolourCell(columns[p], row);
  }
}

}  // namespace

void ShowHitOnPage(uint16_t line, uint8_t position, uint8_t length) {
  PlaceViewOnHit(line);
  SearchHit& hit = TheSearch().hit;
  hit.line = line;
  hit.position = position;
  hit.length = length;
  NoteHitView(hit);
  DrawPage();
  MarkHit(hit);
}

void KeepHitOnPage() {
  SearchHit& hit = TheSearch().hit;
  if (hit.line == 0) return;
  if (ViewMovedSince(hit)) {
    const uint8_t row = RowOfLine(hit.line);
    if (row != 0) DrawTextRow(hit.line, row);
    hit = SearchHit{};
    return;
  }
  if (hit.screenRows != View().screenRows) {
    PlaceViewOnHit(hit.line);
    NoteHitView(hit);
    DrawStatusBars();
    DrawPage();
  }
  MarkHit(hit);
}
