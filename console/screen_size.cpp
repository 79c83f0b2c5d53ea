// The grid follows the terminal's height only when its owner asks, so that a
// pop-up window's saved cells and a command's rows always fit the grid they
// were taken from.
#include "console/screen_size.h"

#include <algorithm>

#include "console/console_state.h"

void NoteTerminalRows(uint8_t rows) {
  if (rows >= kLeastScreenRows) TheConsole().terminalRows = rows;
}

bool TerminalHeightChanged() {
  const Console& console = TheConsole();
  return console.terminalRows != console.screenRows;
}

uint8_t TopRowsInSight() {
  const Console& console = TheConsole();
  return static_cast<uint8_t>(std::min(console.screenRows, console.terminalRows) - 1);
}

void TakeTerminalHeight() {
  Console& console = TheConsole();
  const uint8_t rows = console.terminalRows;
  if (rows == console.screenRows || rows == 0) return;
  const size_t oldSize = console.cells.size();
  console.cells.resize(size_t{rows} * kRowBytes);
  for (size_t i = oldSize; i < console.cells.size(); i += 2) {
    console.cells[i] = ' ';
    console.cells[i + 1] = kPlainAttribute;
  }
  console.screenRows = rows;
  console.areaTop = 1;
  console.areaBottom = rows;
  console.cursorRow = std::min(console.cursorRow, rows);
  console.pendingScrolls.clear();
}
