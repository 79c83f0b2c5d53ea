// The console cursor: a position on the grid and a shape in scan lines. The
// relative operations count from the output area's top-left cell; the
// absolute ones address the whole screen, as a window saves and restores it.
#include "console/cursor.h"

#include "console/console_state.h"
#include "console/screen_writer.h"

namespace {

uint8_t AreaHeight(const Console& console) {
  // The area's bottom row is never above its top row.
  return static_cast<uint8_t>(console.areaBottom - console.areaTop + 1);
}

}  // namespace

void MoveCursor(uint8_t column, uint8_t row) {
  Console& console = TheConsole();
  if (column < 1 || column > kScreenColumns || row < 1 || row > AreaHeight(console)) return;
  console.cursorColumn = column;
  console.cursorRow = static_cast<uint8_t>(console.areaTop + row - 1);
}

uint8_t CursorColumn() {
  return TheConsole().cursorColumn;
}

// 0 when the cursor stands above the area (only PlaceCursor can put it there).
uint8_t CursorRow() {
  const Console& console = TheConsole();
  if (console.cursorRow < console.areaTop) return 0;
  return static_cast<uint8_t>(console.cursorRow - console.areaTop + 1);
}

CursorState GetCursorState() {
  const Console& console = TheConsole();
  return {console.cursorColumn, console.cursorRow, console.cursorShape.startLine,
          console.cursorShape.endLine};
}

void PlaceCursor(uint8_t column, uint8_t row) {
  Console& console = TheConsole();
  if (column < 1 || column > kScreenColumns || row < 1 || row > console.screenRows) return;
  console.cursorColumn = column;
  console.cursorRow = row;
}

// Scan lines are 0 to 15 within a character cell; higher bits are dropped as
// the adapter drops them, so a saved shape always restores to itself.
void SetCursorShape(uint8_t startLine, uint8_t endLine) {
  TheConsole().cursorShape = {static_cast<uint8_t>(startLine & 0x0F),
                              static_cast<uint8_t>(endLine & 0x0F)};
}

void ShowCursor() {
  SetCursorShape(TheConsole().normalCursorStart, IsColourDisplay() ? 7 : 13);
}

void HideCursor() {
  SetCursorShape(14, 0);
}

bool CursorVisible() {
  const CursorShape& shape = TheConsole().cursorShape;
  return shape.startLine <= shape.endLine;
}
