// Writes at the cursor in CurrentAttribute, confined to the output area: the
// cursor advances behind each character, wraps past column 80 and, past the
// area's bottom row, scrolls the area up. Every move of a multi-row region is
// recorded as a ScrollHint so the presenter can send it as a terminal scroll.
#include "console/console_output.h"

#include <algorithm>
#include <cstring>

#include "console/cursor.h"

namespace {

uint8_t* RowStart(Console& console, uint8_t row) {
  return console.cells.data() + size_t{row - 1u} * kRowBytes;
}

void BlankRow(Console& console, uint8_t row) {
  uint8_t* cell = RowStart(console, row);
  for (unsigned column = 0; column < kScreenColumns; ++column, cell += 2) {
    cell[0] = ' ';
    cell[1] = console.currentAttribute;
  }
}

// Moves rows top+1..bottom up by one; the bottom row comes free, blank.
void MoveRowsUp(Console& console, uint8_t top, uint8_t bottom) {
  if (top < bottom) {
    std::memmove(RowStart(console, top), RowStart(console, top + 1),
                 static_cast<size_t>(bottom - top) * kRowBytes);
    console.pendingScrolls.push_back({top, bottom, ScrollHint::kUp});
  }
  BlankRow(console, bottom);
}

// Moves rows top..bottom-1 down by one; the top row comes free, blank.
void MoveRowsDown(Console& console, uint8_t top, uint8_t bottom) {
  if (top < bottom) {
    std::memmove(RowStart(console, top + 1), RowStart(console, top),
                 static_cast<size_t>(bottom - top) * kRowBytes);
    console.pendingScrolls.push_back({top, bottom, ScrollHint::kDown});
  }
  BlankRow(console, top);
}

bool CursorInArea(const Console& console) {
  return console.cursorRow >= console.areaTop && console.cursorRow <= console.areaBottom;
}

// Column 1 of the next row; at the area's bottom row the area scrolls instead.
// A cursor that PlaceCursor left below the area stays on the screen's last row.
void NextLine(Console& console) {
  console.cursorColumn = 1;
  if (console.cursorRow == console.areaBottom) {
    MoveRowsUp(console, console.areaTop, console.areaBottom);
  } else if (console.cursorRow < console.screenRows) {
    ++console.cursorRow;
  }
}

}  // namespace

void WriteChar(uint8_t character) {
  Console& console = TheConsole();
  if (console.cells.empty()) return;  // the console has not been started
  uint8_t* cell = RowStart(console, console.cursorRow) + (console.cursorColumn - 1) * 2;
  cell[0] = character;
  cell[1] = console.currentAttribute;
  if (console.cursorColumn < kScreenColumns) {
    ++console.cursorColumn;
  } else {
    NextLine(console);
  }
}

void WriteText(std::string_view text) {
  for (char c : text) WriteChar(static_cast<uint8_t>(c));
}

void WriteText(const CountedString& text) {
  WriteText(AsView(text));
}

void WriteLineEnd() {
  NextLine(TheConsole());
}

void SetOutputArea(uint8_t top, uint8_t bottom) {
  Console& console = TheConsole();
  top = std::max<uint8_t>(top, 1);
  bottom = std::min(bottom, console.screenRows);
  if (top > bottom) return;  // no such area: the old one stays
  console.areaTop = top;
  console.areaBottom = bottom;
  console.cursorColumn = 1;
  console.cursorRow = top;
}

// The cursor keeps its place on the screen; only what it is confined to widens.
void ResetOutputArea() {
  Console& console = TheConsole();
  console.areaTop = 1;
  console.areaBottom = console.screenRows;
}

void InsertLine() {
  Console& console = TheConsole();
  if (CursorInArea(console)) MoveRowsDown(console, console.cursorRow, console.areaBottom);
}

void DeleteLine() {
  Console& console = TheConsole();
  if (CursorInArea(console)) MoveRowsUp(console, console.cursorRow, console.areaBottom);
}

void ClearScreen() {
  Console& console = TheConsole();
  for (unsigned row = 1; row <= console.screenRows; ++row) {
    BlankRow(console, static_cast<uint8_t>(row));
  }
  console.cursorColumn = 1;
  console.cursorRow = 1;
}

void SetForeground(uint8_t colour) {
  TextAttribute& attribute = TheConsole().currentAttribute;
  attribute = static_cast<TextAttribute>((attribute & 0x70) | (colour & 0x0F));
}

uint8_t ConsoleRows() {
  return TheConsole().screenRows;
}
