/*
 * Works out where the fixed-width screen sits in a terminal and pairs its rows with a grid's.
 * FitScreen's result feeds the margin tests and both row mappings, which are inverses only for the
 * same geometry and gridRows. The size notice is built without that geometry, from the terminal's
 * size alone.
 */
#include "console/terminal/screen_geometry.h"

#include <algorithm>
#include <vector>

#include "console/console_state.h"
#include "console/size_notice.h"

ScreenGeometry FitScreen(unsigned terminalColumns, unsigned terminalRows) {
  ScreenGeometry geometry{terminalColumns, terminalRows, std::min(terminalRows, kMostScreenRows),
                          0};
  // The test keeps the unsigned subtraction from wrapping on a narrow terminal; 101 columns give
  // offset 10, the odd column falling on the right.
  if (HasMargins(geometry)) geometry.columnOffset = (terminalColumns - kScreenColumns) / 2;
  return geometry;
}

bool HasMargins(const ScreenGeometry& geometry) {
  return geometry.terminalColumns > kScreenColumns;
}

bool HasRightMargin(const ScreenGeometry& geometry) {
  return geometry.columnOffset + kScreenColumns < geometry.terminalColumns;
}

// The last row shows the grid's last, the rows above it the grid's from the
// top, as far as both have them.
int GridRowOf(const ScreenGeometry& geometry, unsigned screenRow, unsigned gridRows) {
  if (gridRows == 0) return -1;
  if (screenRow + 1 == geometry.rows) return static_cast<int>(gridRows) - 1;
  // With 25 grid rows on 10 screen rows, rows 0 to 8 show themselves and row 9 shows grid row 24.
  if (screenRow + 1 < std::min(gridRows, geometry.rows)) return static_cast<int>(screenRow);
  return -1;
}

int ScreenRowOf(const ScreenGeometry& geometry, unsigned gridRow, unsigned gridRows) {
  if (gridRows == 0) return -1;
  if (gridRow + 1 == gridRows) return static_cast<int>(geometry.rows) - 1;
  if (gridRow + 1 < std::min(gridRows, geometry.rows)) return static_cast<int>(gridRow);
  return -1;
}

std::string SizeNoticeScreen(const TerminalCapabilities& caps, bool utf8, unsigned columns,
                             unsigned rows) {
  // Reset comes before the clear because terminals with background erase fill cleared cells with
  // the current background.
  std::string out = caps.resetAttributes;
  if (!utf8) out += caps.lineDrawingOff;
  out += caps.clearScreen;
  for (const PlacedNoticeLine& line : PlacedSizeNotice(columns, rows)) {
    out += FormatCapability(caps.cursorAddress, static_cast<int>(line.row),
                            static_cast<int>(line.column));
    out += line.text;
  }
  return out + caps.hideCursor;
}
