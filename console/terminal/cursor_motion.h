// Cursor motion: the shortest bytes that take the cursor from where it
// stands to a cell of the screen. Candidates are cursor addressing, a column
// or row address, steps or moves by several in one direction, a carriage
// return, steps to a nearby row followed by a move along it, and sending
// again the cells in between, which the caller does. The terminal's moves
// are formed once and kept, so that looking for the shortest builds no
// strings.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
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

// Steps stand for a move of a few rows or columns; further, a move by a
// count or an address is as short.
inline constexpr unsigned kMostSteps = 4;

// The terminal's moves, the ones with a count or a place formed once.
struct CursorMoves {
  explicit CursorMoves(const TerminalCapabilities& caps);

  // The cursor address of a terminal cell; where it is ECMA-48's, without
  // the parameters that default to 1. Formed on first use and kept.
  const std::string& Address(unsigned row, unsigned terminalColumn) const;

  std::string address;  // cursor addressing in terminfo's form
  // Cursor addressing is ECMA-48's CUP, whose parameters may be left out.
  bool ecmaAddressing = false;
  // One to kMostSteps steps ([0] is empty); all empty where the terminal
  // has no such step.
  std::array<std::string, kMostSteps + 1> upSteps, downSteps, leftSteps, rightSteps;
  NumberedSequence rightBy, leftBy, columnAt, rowAt;

 private:
  // By row, then by terminal column; a deque keeps what it holds in place
  // as it grows, so that views of an address stay good.
  mutable std::deque<std::deque<std::string>> addresses_;
};

// A sequence sent `times` times one after another, as steps and line feeds
// are.
std::string Repeated(std::string_view sequence, unsigned times);

// The cursor address of a cell of the screen, formed afresh.
std::string AddressOf(const CursorMoves& moves, unsigned row, unsigned terminalColumn);

// True when a move from `from` to (row, column) goes right along the row,
// where sending the cells in between again may be the shortest move.
bool MovesRightAlongRow(const CursorSpot& from, unsigned row, unsigned column);

// A move: up to three of the terminal's sequences one after another (steps
// or a row address, then a move along the row, which may be a carriage
// return and a move right), or the cells in between sent again. The views
// are of strings the CursorMoves keeps.
struct CursorMove {
  std::array<std::string_view, 3> parts{};
  size_t size = 0;
  bool redraw = false;  // send the cells in between again instead

  void AppendTo(std::string& out) const;
};

// The shortest move from `from` to (row, column); of size 0 when the cursor
// is there. `redrawnBytes` is the size of the cells in between sent again,
// 0 where they cannot be.
CursorMove ShortestMove(const CursorMoves& moves, const MotionBounds& bounds,
                        const CursorSpot& from, unsigned row, unsigned column, size_t redrawnBytes);
