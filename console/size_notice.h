// The notice a terminal or a console window below the reader's least size
// shows instead of the reader's screen: what the reader needs and what the
// screen has now, in lines that fit its width, centred. Both edges show it.
#pragma once

#include <string>
#include <vector>

#include "common/screen_columns.h"
#include "console/screen_size.h"

// The whole screen's width, and the grid's fewest rows.
inline constexpr unsigned kLeastTerminalColumns = kScreenColumns;
inline constexpr unsigned kLeastTerminalRows = kLeastScreenRows;

// True when a terminal of this size can show the reader's screen.
bool TerminalLargeEnough(unsigned columns, unsigned rows);

// The notice's words broken into lines of at most `columns` characters (a
// word longer than that is cut), for a terminal of `columns` by `rows`.
std::vector<std::string> SizeNoticeLines(unsigned columns, unsigned rows);

// A line of the notice where it stands, row and column counted from 0.
struct PlacedNoticeLine {
  unsigned row = 0;
  unsigned column = 0;
  std::string text;
};

// The notice's lines centred across and down a screen of `columns` by
// `rows`, as many as it has rows for.
std::vector<PlacedNoticeLine> PlacedSizeNotice(unsigned columns, unsigned rows);
