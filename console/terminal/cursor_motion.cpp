#include "console/terminal/cursor_motion.h"

#include <utility>

namespace {

std::string Repeated(const std::string& text, unsigned times) {
  std::string out;
  for (unsigned i = 0; i < times; ++i) out += text;
  return out;
}

bool CanStepDownFrom(const MotionBounds& bounds, unsigned row) {
  return bounds.regionKnown && row != bounds.regionBottom && row + 1 < bounds.rows;
}

bool CanStepUpFrom(const MotionBounds& bounds, unsigned row) {
  return bounds.regionKnown && row != bounds.regionTop && row > 0;
}

// Steps stand for a move of a few rows or columns; further, a move by a
// count or an address is as short.
constexpr unsigned kMostSteps = 4;

// The shortest move from one column of the cursor's row to another, without
// sending cells again; empty when the terminal has none.
std::string AlongRow(const CursorMoves& moves, const MotionBounds& bounds, unsigned from,
                     unsigned to) {
  std::string best = moves.columnAt(to + bounds.columnOffset);
  auto consider = [&best](std::string candidate) {
    if (!candidate.empty() && (best.empty() || candidate.size() < best.size()))
      best = std::move(candidate);
  };
  if (to > from) {
    const unsigned n = to - from;
    consider(n == 1 && !moves.right.empty() ? moves.right : moves.rightBy(n));
    if (n <= kMostSteps) consider(Repeated(moves.right, n));
  } else {
    const unsigned n = from - to;
    if (n <= kMostSteps) consider(Repeated(moves.left, n));
    consider(moves.leftBy(n));
  }
  // A carriage return goes to the terminal's first column.
  const unsigned terminalColumn = to + bounds.columnOffset;
  if (terminalColumn == 0)
    consider("\r");
  else if (!moves.rightBy.empty())
    consider("\r" + moves.rightBy(terminalColumn));
  return best;
}

// Steps from one row to another in the same column, or the row address;
// empty when the terminal has neither. A step down (often a line feed)
// would scroll at the region's bottom margin and a step up stops at its
// top margin, so no step crosses them.
std::string ToRow(const CursorMoves& moves, const MotionBounds& bounds, unsigned from,
                  unsigned to) {
  std::string best = moves.rowAt(to);
  const bool down = to > from;
  const unsigned n = down ? to - from : from - to;
  const std::string& step = down ? moves.down : moves.up;
  if (step.empty() || n > kMostSteps || (!best.empty() && n * step.size() >= best.size()))
    return best;
  for (unsigned r = from; r != to; r = down ? r + 1 : r - 1)
    if (!(down ? CanStepDownFrom(bounds, r) : CanStepUpFrom(bounds, r))) return best;
  return Repeated(step, n);
}

}  // namespace

CursorMoves::CursorMoves(const TerminalCapabilities& caps)
    : address(caps.cursorAddress),
      ecmaAddressing(FormatCapability(caps.cursorAddress, 4, 6) == "\x1b[5;7H"),
      up(caps.cursorUp),
      down(caps.cursorDown),
      left(caps.cursorLeft),
      right(caps.cursorRight),
      rightBy(caps.cursorRightBy),
      leftBy(caps.cursorLeftBy),
      columnAt(caps.columnAddress),
      rowAt(caps.rowAddress) {}

std::string AddressOf(const CursorMoves& moves, unsigned row, unsigned terminalColumn) {
  if (!moves.ecmaAddressing)
    return FormatCapability(moves.address, static_cast<int>(row), static_cast<int>(terminalColumn));
  std::string address = "\x1b[";
  if (row > 0) address += std::to_string(row + 1);
  if (terminalColumn > 0) address += ";" + std::to_string(terminalColumn + 1);
  return address + "H";
}

bool MovesRightAlongRow(const CursorSpot& from, unsigned row, unsigned column) {
  return from.place == CursorPlace::kAtCell && row == from.row && column > from.column;
}

std::string ShortestMove(const CursorMoves& moves, const MotionBounds& bounds,
                         const CursorSpot& from, unsigned row, unsigned column,
                         std::string_view redrawn) {
  const bool onCell = from.place == CursorPlace::kAtCell;
  if (onCell && row == from.row && column == from.column) return {};
  std::string best = AddressOf(moves, row, column + bounds.columnOffset);
  auto consider = [&best](std::string candidate) {
    if (!candidate.empty() && candidate.size() < best.size()) best = std::move(candidate);
  };
  if (onCell && row == from.row) {
    consider(AlongRow(moves, bounds, from.column, column));
    if (column > from.column) consider(std::string(redrawn));
  }
  // Another row: the steps or the row address there, then the move along it
  // (nothing where the column is the same).
  if (onCell && row != from.row) {
    const std::string upOrDown = ToRow(moves, bounds, from.row, row);
    if (!upOrDown.empty()) {
      if (column == from.column)
        consider(upOrDown);
      else if (std::string along = AlongRow(moves, bounds, from.column, column); !along.empty())
        consider(upOrDown + along);
    }
  }
  // Past a row's end only a carriage return is sure of its column.
  const bool knowsRow = onCell || from.place == CursorPlace::kPastRowEnd;
  if (knowsRow && column == 0 && bounds.columnOffset == 0) {
    if (row == from.row) consider("\r");
    if (row == from.row + 1 && CanStepDownFrom(bounds, from.row)) consider("\r\n");
    if (row + 1 == from.row && CanStepUpFrom(bounds, from.row) && !moves.up.empty())
      consider("\r" + moves.up);
  }
  return best;
}
