// The range of lines an output command (or the search) works on; the one in
// force is TheViewer().range (viewer_state.h).
#pragma once

#include <cstdint>

// Lines first to last, inclusive; empty when first is above last.
struct LineRange {
  uint16_t first = 1;
  uint16_t last = 0;
};

// Asks whole / section / screen on the bottom row and sets TheViewer().range
// to the answer's lines; false (the range as it was) after Esc.
[[nodiscard]] bool ChooseOutputRange();
