// The text rows of the page: each one laid out from its manuscript line at the
// current shift, and the one-line moves done by scrolling the rows between
// the two status lines so that only the freed row is drawn.
#include "viewer/display/page_display.h"

#include "console/console_output.h"
#include "console/cursor.h"
#include "console/screen_writer.h"
#include "manuscript/line_expansion.h"
#include "viewer/display/colour_schemes.h"
#include "viewer/display/viewer_state.h"

namespace {

TextAttribute RoleAttribute(CellRole role) {
  return role == CellRole::kEmphasis ? TheViewer().emphasisAttribute : TheViewer().bodyAttribute;
}

// The last text row's line number, which may lie past the end.
unsigned LastShownLine() {
  return View().linesAbove + View().screenRows - 2u;
}

}  // namespace

void DrawTextRow(uint16_t line, uint8_t row) {
  TextRow cells = LayoutTextRow(line, View().shift);
  // One PutText per run of cells in the same role.
  unsigned column = 0;
  while (column < kScreenColumns) {
    CellRole role = cells[column].role;
    CountedString run;
    unsigned start = column;
    while (column < kScreenColumns && cells[column].role == role) {
      AppendChar(run, cells[column].character);
      ++column;
    }
    PutText(static_cast<uint8_t>(start + 1), row, RoleAttribute(role), run);
  }
}

void DrawPage() {
  for (unsigned row = 2; row + 1 <= View().screenRows; ++row) {
    DrawTextRow(static_cast<uint16_t>(View().linesAbove + row - 1), static_cast<uint8_t>(row));
  }
}

void ScrollTextRows(ScrollDirection direction) {
  SetOutputArea(2, static_cast<uint8_t>(View().screenRows - 1));
  MoveCursor(1, 1);
  if (direction == ScrollDirection::kDown) {
    InsertLine();
  } else {
    DeleteLine();
  }
  ResetOutputArea();
}

void LineDown() {
  if (LastShownLine() >= View().lineCount) return;
  ScrollTextRows(ScrollDirection::kUp);
  SetTopLine(static_cast<uint16_t>(View().currentLine + 1));
  DrawTextRow(static_cast<uint16_t>(LastShownLine()), static_cast<uint8_t>(View().screenRows - 1));
}

void LineUp() {
  if (View().linesAbove == 0) return;
  ScrollTextRows(ScrollDirection::kDown);
  SetTopLine(static_cast<uint16_t>(View().currentLine - 1));
  DrawTextRow(static_cast<uint16_t>(View().linesAbove + 1), 2);
}
