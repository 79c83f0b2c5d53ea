// Where the reader's screen stands in the terminal: the 80 columns centred
// in a wider terminal, as many rows as the terminal has up to 255, and a
// grid of another height fitted in (its last row on the screen's last, its
// top rows from the top). A terminal too small for the screen shows a
// notice of its size, centred.
#pragma once

#include <string>

#include "console/screen_size.h"
#include "console/terminal/terminal_capabilities.h"

struct ScreenGeometry {
  unsigned terminalColumns = 80;
  unsigned terminalRows = 25;
  unsigned rows = 0;          // the screen's rows: the terminal's, at most 255
  unsigned columnOffset = 0;  // the terminal column of the screen's column 1, 0-based
};

// The screen in a terminal of this size.
ScreenGeometry FitScreen(unsigned terminalColumns, unsigned terminalRows);

// Columns of the terminal beside the screen's.
bool HasMargins(const ScreenGeometry& geometry);
// Columns right of the screen's last one, which erasing to the end of a
// row, deleting and inserting characters reach.
bool HasRightMargin(const ScreenGeometry& geometry);

// The grid row (0-based) that terminal row `screenRow` shows, or -1 for a
// row left blank.
int GridRowOf(const ScreenGeometry& geometry, unsigned screenRow, unsigned gridRows);
// The terminal row (0-based) that shows grid row `gridRow`, or -1 when that
// row is cut away; the inverse of GridRowOf.
int ScreenRowOf(const ScreenGeometry& geometry, unsigned gridRow, unsigned gridRows);

// The bytes that clear a terminal of `columns` by `rows` and show the size
// notice centred in it, the cursor hidden.
std::string SizeNoticeScreen(const TerminalCapabilities& caps, bool utf8, unsigned columns,
                             unsigned rows);
