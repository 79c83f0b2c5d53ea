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
  auto withCarriageReturn = [](const std::string& step) {
    return step.empty() ? step : "\r" + step;
  };
  const bool knowsRow = onCell || from.place == CursorPlace::kPastRowEnd;
  if (onCell && row == from.row) {
    if (column > from.column) {
      unsigned n = column - from.column;
      consider(n == 1 && !moves.right.empty() ? moves.right : moves.rightBy(n));
      consider(std::string(redrawn));
    } else {
      unsigned n = from.column - column;
      if (n <= 4) consider(Repeated(moves.left, n));
      consider(moves.leftBy(n));
    }
    consider(moves.columnAt(column + bounds.columnOffset));
  }
  if (onCell && row != from.row && column == from.column) {
    consider(moves.rowAt(row));
    if (row == from.row + 1 && CanStepDownFrom(bounds, from.row)) consider(moves.down);
    if (row + 1 == from.row && CanStepUpFrom(bounds, from.row)) consider(moves.up);
  }
  if (knowsRow && column == 0 && bounds.columnOffset == 0) {
    if (row == from.row) consider("\r");
    if (row == from.row + 1 && CanStepDownFrom(bounds, from.row)) consider("\r\n");
    if (row + 1 == from.row && CanStepUpFrom(bounds, from.row))
      consider(withCarriageReturn(moves.up));
  }
  return best;
}
