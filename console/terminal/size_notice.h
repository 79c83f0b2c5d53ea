// The notice a terminal below the reader's least size shows instead of the
// reader's screen: what the reader needs and what the terminal has now, in
// lines that fit the terminal's width.
#pragma once

#include <string>
#include <vector>

inline constexpr unsigned kLeastTerminalColumns = 80;
inline constexpr unsigned kLeastTerminalRows = 10;

// True when a terminal of this size can show the reader's screen.
bool TerminalLargeEnough(unsigned columns, unsigned rows);

// The notice's words broken into lines of at most `columns` characters (a
// word longer than that is cut), for a terminal of `columns` by `rows`.
std::vector<std::string> SizeNoticeLines(unsigned columns, unsigned rows);
