// The scroll region a terminal has after a program's output, read from the
// DECSTBM sequences in it (CSI top ; bottom r), so that a move's least bytes
// count setting a region only where it is not set already.
#pragma once

#include <string_view>

struct ScrollRegion {
  int top = 1;     // 1-based rows
  int bottom = 0;  // 0: the last row
  bool operator==(const ScrollRegion&) const = default;
};

// The region after `output` on a terminal of `rows` rows, which starts with
// all of them (and goes back to all of them at a full reset, ESC c).
ScrollRegion RegionAfter(std::string_view output, int rows);

// The region in full numbers: bottom 0 made the last row.
ScrollRegion Resolved(ScrollRegion region, int rows);
