// The console: the one program-wide record of the console subsystem. The
// text screen as the reader sees it (the cell grid, ScreenBase; the cursor
// with its shape; the output area that cursor writes and scrolling are
// confined to; the current attribute, the display kind and the blink switch),
// the display classification, the window stack and the keyboard service's
// values. Everything that paints the screen goes through the operations of
// screen_writer.h, cursor.h, console_output.h and windows.h; the edge only
// reads this record to show it.
#pragma once

#include <cstdint>
#include <vector>

#include "common/screen_columns.h"
#include "console/console_edge.h"

using TextAttribute = uint8_t;

// Light grey on black: a blank screen's cells and the console's attribute
// until something else is set.
inline constexpr TextAttribute kPlainAttribute = 0x07;

inline constexpr unsigned kRowBytes = 2 * kScreenColumns;

// A text move the presenter can send as a terminal scroll: rows top..bottom
// (1-based, inclusive) moved up by one (kUp: the top row is lost) or down by
// one (kDown: the bottom row is lost).
struct ScrollHint {
  enum class Direction : uint8_t { kUp, kDown };
  using enum Direction;
  uint8_t top;
  uint8_t bottom;
  Direction direction;
};

struct CursorShape {
  uint8_t startLine = 6;
  uint8_t endLine = 7;
};

using CellBlock = std::vector<uint8_t>;  // cells in row order, two bytes each

// One open pop-up window: the cells under it and the cursor it found.
struct WindowRecord {
  CellBlock savedCells;
  uint8_t left, top, right, bottom;
  uint8_t cursorColumn, cursorRow;
  uint8_t cursorStartLine, cursorEndLine;
};

struct Console {
  uint8_t screenRows = 25;
  // The terminal's height as the edge last told it. The grid takes it when
  // the screen that owns the grid lays itself out again (screen_size.h).
  uint8_t terminalRows = 25;
  std::vector<uint8_t> cells;  // screenRows * 160 bytes: character, attribute
  uint8_t cursorColumn = 1;    // absolute screen position, 1-based
  uint8_t cursorRow = 1;
  CursorShape cursorShape;
  uint8_t areaTop = 1;  // output area for cursor writes and line insert/delete
  uint8_t areaBottom = 25;
  TextAttribute currentAttribute = kPlainAttribute;
  bool colourDisplay = true;               // video mode 3; false is the monochrome mode 7
  bool blinkEnabled = true;                // bit 7 blinks; false: bit 7 is a bright background
  std::vector<ScrollHint> pendingScrolls;  // since the last Present
  // Whether and when, by the edge's clock, the grid was last presented: a
  // keyboard test presents it again only when that is a while ago.
  bool framePresented = false;
  uint64_t lastFrameAt = 0;
  ConsoleEdge* edge = nullptr;

  // The display as start-up classifies it (VideoType): 1 monochrome, 2 colour
  // without an EGA or better, 3 colour with one.
  uint8_t videoType = 3;

  uint8_t normalCursorStart = 6;          // first scan line of the visible cursor
  std::vector<WindowRecord> windowStack;  // the open windows, most recent last

  bool monochromeDisplay = false;  // the keyboard service's own view of the display
  bool insertMode = true;          // the line editor's mode, kept from field to field
};

// The program-wide console.
Console& TheConsole();

// The attribute for writes at the cursor, clears and scrolling.
inline TextAttribute& CurrentAttribute() {
  return TheConsole().currentAttribute;
}

// The cell grid, cell (x, y) at (y - 1) * 160 + (x - 1) * 2.
inline uint8_t* ScreenBase() {
  return TheConsole().cells.data();
}
