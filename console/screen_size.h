// The grid's height and the terminal's. The edge tells the console when the
// terminal's height changes; the console only notes it. The screen that owns
// the grid (the page, the section menu) then makes the grid that high and
// draws itself again; any other screen keeps the grid it has until it ends,
// and the edge shows that grid within the terminal meanwhile.
#pragma once

#include <cstdint>

// The fewest rows a terminal may have for the reader; below them the edge
// shows a notice instead of the grid and hands no keys up.
inline constexpr uint8_t kLeastScreenRows = 10;
// The most rows the grid takes: a taller terminal shows the first of them.
inline constexpr unsigned kMostScreenRows = 255;

// Notes the terminal's new height (a kResize event's rows); a height below
// kLeastScreenRows is not one the grid can take and is passed over.
void NoteTerminalRows(uint8_t rows);
// True when the terminal's height is not the grid's.
[[nodiscard]] bool TerminalHeightChanged();
// Makes the grid as high as the terminal: the rows that stay keep their
// cells, new rows are blank in 07h, the output area is the whole screen
// again and the cursor stays on the grid. Scroll hints of the old grid are
// dropped. Only for a screen with no pop-up window open.
void TakeTerminalHeight();
// How many of the grid's rows the terminal shows from its top: all but the
// last, or on a lower terminal (while a command keeps the grid) as many as
// stand above the terminal's last row, which always shows the grid's last.
uint8_t TopRowsInSight();
