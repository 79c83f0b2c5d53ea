// What the emulated terminal shows, cell by cell: the character as Unicode,
// the colours as terminal colour numbers, the attributes; and a copy of the
// whole screen, kept while the terminal moves on, for comparing one screen
// with the next.
#pragma once

#include <cstddef>
#include <vector>

// A colour that the program never set: the terminal's own.
inline constexpr int kTerminalDefaultColour = -1;
// A colour given as red, green and blue: its value is in the cell's rgb fields.
inline constexpr int kDirectColour = 1000;

struct ScreenCell {
  char32_t character = U' ';
  int foreground = kTerminalDefaultColour;  // 0..255, the default, or a direct colour
  int background = kTerminalDefaultColour;
  int foregroundRgb = -1;  // 0xRRGGBB for a direct colour, else -1
  int backgroundRgb = -1;
  bool bold = false, underline = false, blink = false, reverse = false, italic = false;
  bool operator==(const ScreenCell&) const = default;
};

struct ScreenSnapshot {
  int rows = 0;
  int columns = 0;
  std::vector<ScreenCell> cells;  // row by row

  ScreenCell& At(int row, int column) {  // 1-based
    return cells[static_cast<size_t>((row - 1) * columns + (column - 1))];
  }
  const ScreenCell& At(int row, int column) const {
    return cells[static_cast<size_t>((row - 1) * columns + (column - 1))];
  }
  bool operator==(const ScreenSnapshot&) const = default;
};
