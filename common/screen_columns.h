// The width of the reader's screen, the same on every terminal: the cell grid,
// a laid-out text row and the page a book's lines are filled and checked
// against all have these 80 columns.
#pragma once

inline constexpr unsigned kScreenColumns = 80;
