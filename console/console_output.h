// Writes at the cursor in CurrentAttribute, and the output area that they and
// the line insert/delete are confined to. Past column 80 the output goes on
// at column 1 of the next row; past the area's bottom row the area scrolls up.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/counted_string.h"
#include "console/console_state.h"

void WriteText(const CountedString& text);
void WriteText(std::string_view text);
void WriteChar(uint8_t character);
// Carriage return and line feed: column 1 of the next row, scrolling at the bottom.
void WriteLineEnd();

// Narrows the output area to rows top..bottom (whole width); cursor to its top-left.
void SetOutputArea(uint8_t top, uint8_t bottom);
// The whole screen again.
void ResetOutputArea();
// Inserts a blank line (CurrentAttribute) at the cursor row of the area; the
// area's last row is lost.
void InsertLine();
// Deletes the cursor row of the area; the rows below move up, the last comes free.
void DeleteLine();
// Blanks the whole screen in CurrentAttribute, cursor to (1, 1).
void ClearScreen();
// Sets CurrentAttribute's foreground, keeping the background, clearing bit 7.
void SetForeground(uint8_t colour);
// Number of screen rows.
uint8_t ConsoleRows();
