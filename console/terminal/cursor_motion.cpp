#include "console/terminal/cursor_motion.h"

#include <initializer_list>
#include <optional>
#include <utility>

namespace {

constexpr std::string_view kCarriageReturn = "\r";

std::array<std::string, kMostSteps + 1> Steps(const std::string& step) {
  std::array<std::string, kMostSteps + 1> steps;
  for (unsigned n = 1; n <= kMostSteps; ++n) steps[n] = Repeated(step, n);
  return steps;
}

bool CanStepDownFrom(const MotionBounds& bounds, unsigned row) {
  return bounds.regionKnown && row != bounds.regionBottom && row + 1 < bounds.rows;
}

bool CanStepUpFrom(const MotionBounds& bounds, unsigned row) {
  return bounds.regionKnown && row != bounds.regionTop && row > 0;
}

// Sequences one after another, as a move; none where one of them is empty
// (the terminal has no such sequence).
std::optional<CursorMove> Joined(std::initializer_list<std::string_view> parts) {
  CursorMove move;
  size_t i = 0;
  for (std::string_view part : parts) {
    if (part.empty()) return std::nullopt;
    move.parts[i++] = part;
    move.size += part.size();
  }
  return move;
}

// The shortest of the candidates offered.
class Shortest {
 public:
  void Offer(const std::optional<CursorMove>& move) {
    if (move && (!best_ || move->size < best_->size)) best_ = move;
  }
  const std::optional<CursorMove>& best() const { return best_; }

 private:
  std::optional<CursorMove> best_;
};

// A move along the cursor's row, of one sequence, or a carriage return and
// one: the shortest, or none where the terminal has no way.
struct AlongRow {
  std::string_view first, second;
  size_t size = 0;
  bool found = false;

  std::optional<CursorMove> Move() const {
    return second.empty() ? Joined({first}) : Joined({first, second});
  }
  // After the steps or address to another row; none where there is none.
  std::optional<CursorMove> MoveAfter(std::string_view toRow) const {
    return second.empty() ? Joined({toRow, first}) : Joined({toRow, first, second});
  }
};

AlongRow AlongTheRow(const CursorMoves& moves, const MotionBounds& bounds, unsigned from,
                     unsigned to) {
  AlongRow best;
  auto consider = [&best](std::string_view first, std::string_view second = {}) {
    const size_t size = first.size() + second.size();
    if (first.empty() || (best.found && size >= best.size)) return;
    best = {first, second, size, true};
  };
  const unsigned terminalColumn = to + bounds.columnOffset;
  if (!moves.columnAt.empty()) consider(moves.columnAt(terminalColumn));
  if (to > from) {
    const unsigned n = to - from;
    if (n <= kMostSteps) consider(moves.rightSteps[n]);
    if (!moves.rightBy.empty()) consider(moves.rightBy(n));
  } else {
    const unsigned n = from - to;
    if (n <= kMostSteps) consider(moves.leftSteps[n]);
    if (!moves.leftBy.empty()) consider(moves.leftBy(n));
  }
  // A carriage return goes to the terminal's first column.
  if (terminalColumn == 0)
    consider(kCarriageReturn);
  else if (!moves.rightBy.empty())
    consider(kCarriageReturn, moves.rightBy(terminalColumn));
  return best;
}

// Steps from one row to another in the same column, or the row address;
// empty when the terminal has neither. A step down (often a line feed)
// would scroll at the region's bottom margin and a step up stops at its
// top margin, so no step crosses them.
std::string_view ToRow(const CursorMoves& moves, const MotionBounds& bounds, unsigned from,
                       unsigned to) {
  std::string_view best = moves.rowAt.empty() ? std::string_view() : moves.rowAt(to);
  const bool down = to > from;
  const unsigned n = down ? to - from : from - to;
  if (n > kMostSteps) return best;
  const std::string& steps = (down ? moves.downSteps : moves.upSteps)[n];
  if (steps.empty() || (!best.empty() && steps.size() >= best.size())) return best;
  for (unsigned r = from; r != to; r = down ? r + 1 : r - 1)
    if (!(down ? CanStepDownFrom(bounds, r) : CanStepUpFrom(bounds, r))) return best;
  return steps;
}

}  // namespace

std::string Repeated(std::string_view sequence, unsigned times) {
  std::string out;
  out.reserve(sequence.size() * times);
  for (unsigned i = 0; i < times; ++i) out += sequence;
  return out;
}

CursorMoves::CursorMoves(const TerminalCapabilities& caps)
    : address(caps.cursorAddress),
      ecmaAddressing(FormatCapability(caps.cursorAddress, 4, 6) == "\x1b[5;7H"),
      upSteps(Steps(caps.cursorUp)),
      downSteps(Steps(caps.cursorDown)),
      leftSteps(Steps(caps.cursorLeft)),
      rightSteps(Steps(caps.cursorRight)),
      rightBy(caps.cursorRightBy),
      leftBy(caps.cursorLeftBy),
      columnAt(caps.columnAddress),
      rowAt(caps.rowAddress) {}

const std::string& CursorMoves::Address(unsigned row, unsigned terminalColumn) const {
  if (addresses_.size() <= row) addresses_.resize(row + 1);
  std::deque<std::string>& columns = addresses_[row];
  if (columns.size() <= terminalColumn) columns.resize(terminalColumn + 1);
  std::string& formed = columns[terminalColumn];
  if (formed.empty()) formed = AddressOf(*this, row, terminalColumn);
  return formed;
}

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

void CursorMove::AppendTo(std::string& out) const {
  for (std::string_view part : parts) out += part;
}

CursorMove ShortestMove(const CursorMoves& moves, const MotionBounds& bounds,
                        const CursorSpot& from, unsigned row, unsigned column,
                        size_t redrawnBytes) {
  const bool onCell = from.place == CursorPlace::kAtCell;
  if (onCell && row == from.row && column == from.column) return {};
  Shortest shortest;
  shortest.Offer(Joined({moves.Address(row, column + bounds.columnOffset)}));
  if (onCell && row == from.row) {
    const AlongRow along = AlongTheRow(moves, bounds, from.column, column);
    if (along.found) shortest.Offer(along.Move());
    if (column > from.column && redrawnBytes > 0) {
      CursorMove redraw;
      redraw.size = redrawnBytes;
      redraw.redraw = true;
      shortest.Offer(redraw);
    }
  }
  // Another row: the steps or the row address there, then the move along it
  // (nothing where the column is the same).
  if (onCell && row != from.row) {
    const std::string_view upOrDown = ToRow(moves, bounds, from.row, row);
    if (column == from.column) {
      shortest.Offer(Joined({upOrDown}));
    } else if (!upOrDown.empty()) {
      const AlongRow along = AlongTheRow(moves, bounds, from.column, column);
      if (along.found) shortest.Offer(along.MoveAfter(upOrDown));
    }
  }
  // Past a row's end only a carriage return is sure of its column.
  const bool knowsRow = onCell || from.place == CursorPlace::kPastRowEnd;
  if (knowsRow && column == 0 && bounds.columnOffset == 0) {
    if (row == from.row) shortest.Offer(Joined({kCarriageReturn}));
    if (row == from.row + 1 && CanStepDownFrom(bounds, from.row))
      shortest.Offer(Joined({kCarriageReturn, "\n"}));
    if (row + 1 == from.row && CanStepUpFrom(bounds, from.row))
      shortest.Offer(Joined({kCarriageReturn, moves.upSteps[1]}));
  }
  return shortest.best().value_or(CursorMove{});
}
