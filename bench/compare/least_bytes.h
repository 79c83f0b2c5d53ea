// The fewest bytes an xterm needs to go from one screen to the next: an
// optional scroll of a region (setting the region only where the terminal
// does not have it already, and leaving it set), rows moved sideways by
// deleting or inserting characters where that is shorter, the rows from one
// on erased where that is shorter, then, for every row, the runs of cells
// that differ, each reached by the shortest cursor move and drawn with the
// colour changes it needs. It is a floor to hold a
// program's output against, not a presenter: the cursor and the pen count as
// unknown at the start, and the cursor's own place and shape at the end are
// left out.
#pragma once

#include <cstddef>
#include <string>

#include "bench/compare/scroll_region.h"
#include "harness/screen_cells.h"

struct RegionScroll {
  int top = 0;  // 1-based rows; top == 0: no scroll
  int bottom = 0;
  int lines = 0;  // > 0 scrolls the region's contents up, < 0 down
};

struct LeastMove {
  RegionScroll scroll;    // first, if any
  ScrollRegion region;    // what the terminal has before the move
  bool sideways = false;  // rows may be moved by deleting or inserting characters
};

// The escape sequence that sets the colours and attributes of `to` after
// `from` (empty when they are the same), in the shortest xterm form.
std::string PenChange(const ScreenCell& from, const ScreenCell& to);

// The least bytes for `before` to become `after`.
size_t LeastBytes(const ScreenSnapshot& before, const ScreenSnapshot& after,
                  const LeastMove& move = {});

// The least bytes for a full repaint of `screen`: the terminal cleared (in
// the pen of most of its blanks, or in its own colours, whichever is less),
// then every cell that differs.
size_t LeastRepaintBytes(const ScreenSnapshot& screen);
