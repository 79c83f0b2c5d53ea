// The page: text rows 2 to screenRows - 1 drawn from the manuscript at the
// current view, and the one-line moves done by scrolling.
#pragma once

#include <cstdint>

void DrawTextRow(uint16_t line, uint8_t row);
void DrawPage();

enum class ScrollDirection { kUp, kDown };
// Moves the text rows one row up or down; the freed row is blank until drawn.
void ScrollTextRows(ScrollDirection direction);
// Moves the view one line towards the end, if the last line is not yet shown.
void LineDown();
// Moves the view one line towards the start, if it is not at the top.
void LineUp();
