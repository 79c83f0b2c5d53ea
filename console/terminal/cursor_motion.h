// Cursor motion: the shortest bytes that take the cursor from where it
// stands to a cell of the screen. Candidates are cursor addressing, a column
// or row address, steps or moves by several in one direction, CR, CR LF
// (where the screen starts at the terminal's first column), and sending
// again the cells in between, which the caller forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/terminal/numbered_sequence.h"
#include "console/terminal/terminal_capabilities.h"

// Where the cursor stands: on a cell, past the last cell of a row (a
// carriage return still finds the row start), or nobody knows.
enum class CursorPlace : uint8_t { kUnknown, kAtCell, kPastRowEnd };

struct CursorSpot {
  CursorPlace place = CursorPlace::kUnknown;
  unsigned row = 0, column = 0;  // 0-based, in the screen's columns
};

// How far steps may go: a line feed or a step down scrolls at the scroll
// region's bottom margin, a step up stops at its top margin, and nothing
// lies below the screen's last row. Rows are 0-based terminal rows.
struct MotionBounds {
  bool regionKnown = false;
  unsigned regionTop = 0, regionBottom = 0;
  unsigned rows = 0;          // the screen's rows
  unsigned columnOffset = 0;  // the terminal column of the screen's first
};

// The terminal's moves, the ones with a count or a place formed once.
struct CursorMoves {
  explicit CursorMoves(const TerminalCapabilities& caps);

  std::string address;  // cursor addressing in terminfo's form
  // Cursor addressing is ECMA-48's CUP, whose parameters may be left out.
  bool ecmaAddressing = false;
  std::string up, down, left, right;
  NumberedSequence rightBy, leftBy, columnAt, rowAt;
};

// The cursor address of a cell of the screen; where it is ECMA-48's,
// without the parameters that default to 1.
std::string AddressOf(const CursorMoves& moves, unsigned row, unsigned terminalColumn);

// True when a move from `from` to (row, column) goes right along the row,
// where sending the cells in between again may be the shortest move.
bool MovesRightAlongRow(const CursorSpot& from, unsigned row, unsigned column);

// The shortest move from `from` to (row, column); empty when the cursor is
// there. `redrawn` is the cells in between sent again, empty where they
// cannot be.
std::string ShortestMove(const CursorMoves& moves, const MotionBounds& bounds,
                         const CursorSpot& from, unsigned row, unsigned column,
                         std::string_view redrawn);
