// What the presenter remembers of one terminal cell: the character and pen
// it shows, or that nobody knows what it shows.
#pragma once

#include <array>
#include <cstdint>

#include "console/console_state.h"
#include "console/terminal/cell_pen.h"

struct ShadowCell {
  uint8_t character = 0;
  Pen pen;
  bool known = false;
  bool operator==(const ShadowCell&) const = default;
};

// One row of the screen's cells, in the screen's columns.
using RowCells = std::array<ShadowCell, kScreenColumns>;

// A blank in the terminal's own colours: what a margin holds.
inline constexpr ShadowCell kPlainBlank{' ', Pen{}, true};

inline bool IsBlank(uint8_t character) {
  return character == ' ' || character == 0;
}

// Erased cells show the background only: no underline, no reverse video.
inline bool ErasesTo(const Pen& pen) {
  return !(pen.flags & (kPenUnderline | kPenReverse));
}
