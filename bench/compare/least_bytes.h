// The fewest bytes an xterm needs to go from one screen to the next: an
// optional scroll of a region (set the region, scroll, reset it), then, for
// every row, the runs of cells that differ, each reached by one cursor
// address and drawn with the colour changes it needs. It is a floor to
// hold a program's output against, not a presenter: it ignores the cursor's
// own position and shape.
#pragma once

#include <cstddef>
#include <string>

#include "harness/screen_cells.h"

struct RegionScroll {
  int top = 0;  // 1-based rows; top == 0: no scroll
  int bottom = 0;
  int lines = 0;  // > 0 scrolls the region's contents up
};

// The escape sequence that sets the colours and attributes of `to` after
// `from` (empty when they are the same), in the shortest xterm form.
std::string PenChange(const ScreenCell& from, const ScreenCell& to);

// The screen after the scroll: rows of the region move up, the rows that
// come in are blank in the terminal's own colours.
ScreenSnapshot Scrolled(const ScreenSnapshot& screen, const RegionScroll& scroll);

// The least bytes for `before` to become `after`, with the scroll first.
size_t LeastBytes(const ScreenSnapshot& before, const ScreenSnapshot& after,
                  const RegionScroll& scroll = {});
