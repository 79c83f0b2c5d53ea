// Text dumps of the console's cell grid for tests: the characters of a row as
// raw code page 437 bytes, and its attributes as two upper-case hexadecimal
// digits per cell ("1E1E07..."), so that expectations read like the screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/console_state.h"

// The characters of columns first..last of a row (1-based, clipped to the
// grid); empty for a row that is not on the screen.
std::string RowText(uint8_t row, uint8_t first = 1, uint8_t last = kScreenColumns);
// The attributes of columns first..last of a row, two hex digits per cell.
std::string RowAttributes(uint8_t row, uint8_t first = 1, uint8_t last = kScreenColumns);
// The same for a grid of cells laid out like the console's, such as the one
// a scripted edge was last shown.
std::string RowText(const std::vector<uint8_t>& cells, uint8_t row, uint8_t first = 1,
                    uint8_t last = kScreenColumns);
std::string RowAttributes(const std::vector<uint8_t>& cells, uint8_t row, uint8_t first = 1,
                          uint8_t last = kScreenColumns);
// The expected form of `count` cells in one attribute, as RowAttributes gives it.
std::string AttributeRun(TextAttribute attribute, unsigned count);
// Every row's RowText, each followed by a line feed.
std::string ScreenDump();
// Every row's RowAttributes, each followed by a line feed.
std::string AttributeDump();
