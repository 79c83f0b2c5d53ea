// Cell blocks copied out of the grid and back, and the stack of pop-up
// windows. A window owns the cells it covers and the cursor it found from
// opening to closing, so closing it puts the screen back exactly.
#include "console/windows.h"

#include "console/cell_run.h"

namespace {

constexpr Cell kOffGridCell = {' ', kPlainAttribute};

size_t BlockWidth(uint8_t left, uint8_t right) {
  return right < left ? 0 : right - left + 1u;
}

}  // namespace

// Cells of the rectangle that lie off the grid are saved as blanks in 07h.
void SaveBlock(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, CellBlock& destination) {
  size_t width = BlockWidth(left, right);
  destination.clear();
  if (width == 0 || top > bottom) return;
  destination.reserve(width * (bottom - top + 1u) * 2);
  const uint8_t* cells = ScreenBase();
  for (int row = top; row <= bottom; ++row) {
    CellRun run = ClipRun(left, row, width);
    for (size_t i = 0; i < width; ++i) {
      Cell cell = kOffGridCell;
      if (i >= run.skipped && i < run.skipped + run.count) {
        size_t offset = CellOffset(run.firstCell + (i - run.skipped));
        cell = {cells[offset], cells[offset + 1]};
      }
      destination.push_back(cell.character);
      destination.push_back(cell.attribute);
    }
  }
}

// A source block shorter than the rectangle restores only the cells it has.
void RestoreBlock(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom,
                  const CellBlock& source) {
  size_t width = BlockWidth(left, right);
  if (width == 0 || top > bottom) return;
  uint8_t* cells = ScreenBase();
  size_t sourceCells = source.size() / 2;
  for (int row = top; row <= bottom; ++row) {
    size_t rowStart = static_cast<size_t>(row - top) * width;
    CellRun run = ClipRun(left, row, width);
    for (size_t i = 0; i < run.count; ++i) {
      size_t from = rowStart + run.skipped + i;
      if (from >= sourceCells) return;
      size_t offset = CellOffset(run.firstCell + i);
      cells[offset] = source[from * 2];
      cells[offset + 1] = source[from * 2 + 1];
    }
  }
}

void FillBlock(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, uint8_t foreground,
               uint8_t background, uint8_t character) {
  if (right < left) return;
  ColourBlock(left, top, right, bottom, foreground, background);
  CountedString row = RepeatChar(static_cast<uint8_t>(right - left + 1), character);
  for (int y = top; y <= bottom; ++y) PutChars(left, static_cast<uint8_t>(y), row);
}

Cell ReadCell(uint8_t column, uint8_t row) {
  CellBlock cell;
  SaveBlock(column, row, column, row, cell);
  return {cell[0], cell[1]};
}

uint8_t CellCharacter(uint8_t column, uint8_t row) {
  return ReadCell(column, row).character;
}

void StartWindowService() {
  Console& console = TheConsole();
  console.windowStack.clear();
  console.normalCursorStart = IsColourDisplay() ? 6 : 12;
}

// More than kMaxWindows windows are kept too: refusing one would make the
// matching CloseWindow restore the wrong window's cells.
void OpenWindow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, uint8_t foreground,
                uint8_t background, FrameStyle style) {
  WindowRecord& window = TheConsole().windowStack.emplace_back();
  SaveBlock(left, top, right, bottom, window.savedCells);
  window.left = left;
  window.top = top;
  window.right = right;
  window.bottom = bottom;
  CursorState cursor = GetCursorState();
  window.cursorColumn = cursor.column;
  window.cursorRow = cursor.row;
  window.cursorStartLine = cursor.startLine;
  window.cursorEndLine = cursor.endLine;
  DrawPanel(left, top, right, bottom, foreground, background, style);
}

void CloseWindow() {
  std::vector<WindowRecord>& stack = TheConsole().windowStack;
  if (stack.empty()) return;
  const WindowRecord& window = stack.back();
  RestoreBlock(window.left, window.top, window.right, window.bottom, window.savedCells);
  PlaceCursor(window.cursorColumn, window.cursorRow);
  SetCursorShape(window.cursorStartLine, window.cursorEndLine);
  stack.pop_back();
}
