// Where the characters of a line's plain text stand on its text row: for each
// position of ExpandLine(n, keepCodes false), the screen column LayoutTextRow
// gives it at a horizontal shift, or none. Lets a caller that found something
// in the plain text point at the cells that show it.
#pragma once

#include <array>
#include <cstdint>

// Entry p (1 to 255) is the column (1 to 80) that shows plain-text position p;
// 0 when that character is not on the screen: a "~", a character in the part
// hidden by the shift (a tab or fragment that straddles the left edge
// included), one past column 80, or a position the plain text does not reach.
// Entry 0 is unused.
using PlainTextColumns = std::array<uint8_t, 256>;

PlainTextColumns ScreenColumnsOfPlainText(uint16_t n, uint8_t shift);
