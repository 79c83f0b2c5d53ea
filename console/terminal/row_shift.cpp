#include "console/terminal/row_shift.h"

#include <algorithm>
#include <array>

namespace {

// Sideways moves that deleting or inserting characters stands for: up to a
// tab stop's worth of columns, from near the row's first change.
constexpr unsigned kMostColumnsShifted = 8;
constexpr unsigned kMostCellsBeforeShift = 8;
// No shift is shorter than three bytes (CSI P), so a row that draws in three
// or fewer is drawn.
constexpr unsigned kLeastDrawingWorthAShift = 4;
// A move past cells that stay, as a column address or a move by a count.
constexpr unsigned kLeastMoveBytes = 4;

unsigned FirstDifference(const ShadowCell* shown, const RowCells& wanted) {
  unsigned first = 0;
  while (first < kScreenColumns && shown[first] == wanted[first]) ++first;
  return first;
}

unsigned Differing(const ShadowCell* shown, const RowCells& wanted, unsigned from, unsigned to) {
  unsigned count = 0;
  for (unsigned c = from; c < to; ++c) count += !(shown[c] == wanted[c]);
  return count;
}

// What drawing the row's cells that differ costs at least: a byte a cell,
// and past each gap of cells that stay a move, or the gap's cells sent
// again where it is short.
unsigned DrawingCost(const ShadowCell* shown, const RowCells& wanted, unsigned first) {
  unsigned cost = 0, gap = 0;
  for (unsigned c = first; c < kScreenColumns; ++c) {
    if (shown[c] == wanted[c]) {
      ++gap;
      continue;
    }
    cost += 1 + std::min(gap, kLeastMoveBytes);
    gap = 0;
  }
  return cost;
}

// The wanted cells from..to that a cell coming in as `incoming` gets wrong.
unsigned Misses(const RowCells& wanted, unsigned from, unsigned to, const ShadowCell& incoming) {
  unsigned count = 0;
  for (unsigned c = from; c < to; ++c) count += !(wanted[c] == incoming);
  return count;
}

// The cell that comes in: a blank in the pen of the cell that wants it,
// where the terminal erases in the pen's background.
ShadowCell ErasedFor(const ShadowCell& penCell, bool backgroundErase) {
  if (!backgroundErase) return kPlainBlank;
  if (!IsBlank(penCell.character) || !ErasesTo(penCell.pen)) return ShadowCell{};
  return {' ', Pen{penCell.pen.foreground, penCell.pen.background, 0}, true};
}

// What a shift costs: the cells to draw before it, the cells that come in
// wrong, and its own sequence.
unsigned ShiftCost(unsigned drawnBefore, unsigned incomingMisses, size_t sequence) {
  return drawnBefore + incomingMisses + static_cast<unsigned>(sequence);
}

// Deleting n at k puts the row right from k on when wanted[c] is what the
// terminal shows at c + n for every c from k to the row's end (inserting:
// wanted[c + n] is what it shows at c). One pass from the row's end finds
// the earliest such k, which leaves the fewest cells to draw before it.
unsigned EarliestDeletionAt(const ShadowCell* shown, const RowCells& wanted, unsigned first,
                            unsigned n) {
  unsigned k = kScreenColumns - n;
  while (k > first && wanted[k - 1] == shown[k - 1 + n]) --k;
  return k;
}

unsigned EarliestInsertionAt(const ShadowCell* shown, const RowCells& wanted, unsigned first,
                             unsigned n) {
  unsigned k = kScreenColumns - n;
  while (k > first && wanted[k - 1 + n] == shown[k - 1]) --k;
  return k;
}

}  // namespace

const std::string& Deletion(const CharacterShifts& shifts, unsigned n) {
  return n == 1 && !shifts.deleteOne.empty() ? shifts.deleteOne : shifts.deleteBy(n);
}

RowShift CheapestRowShift(const ShadowCell* shown, const RowCells& wanted,
                          const CharacterShifts& shifts, const ShiftTerms& terms) {
  const unsigned first = FirstDifference(shown, wanted);
  if (first == kScreenColumns) return {};
  // The shifts that would put the row right from near its first change on.
  // Rows with new text (a page further on) have none, and are turned away
  // before anything is counted.
  struct Candidate {
    bool remove;
    unsigned at, columns;
  };
  std::array<Candidate, 2 * kMostColumnsShifted> candidates;
  size_t found = 0;
  const unsigned latest = first + kMostCellsBeforeShift;
  for (unsigned n = 1; n <= kMostColumnsShifted; ++n) {
    const unsigned end = kScreenColumns - n;
    // A shift at k <= latest needs every cell from latest on to match: one
    // look at that cell turns away most rows before the scan.
    if ((latest >= end || wanted[latest] == shown[latest + n]) && !Deletion(shifts, n).empty()) {
      const unsigned k = EarliestDeletionAt(shown, wanted, first, n);
      if (k < end && k <= latest) candidates[found++] = {true, k, n};
    }
    // Inserting pushes the row's last cells into a right margin, which may
    // only take its own blanks.
    if ((latest >= end || wanted[latest + n] == shown[latest]) && !shifts.insertBy.empty() &&
        (!terms.rightMargin ||
         std::all_of(shown + end, shown + kScreenColumns,
                     [](const ShadowCell& cell) { return cell == kPlainBlank; }))) {
      const unsigned k = EarliestInsertionAt(shown, wanted, first, n);
      if (k < end && k <= latest) candidates[found++] = {false, k, n};
    }
  }
  if (found == 0) return {};
  const unsigned drawing = DrawingCost(shown, wanted, first);
  if (drawing < kLeastDrawingWorthAShift) return {};
  // Deleting pulls the margin's blanks in at the row's end.
  const ShadowCell incomingAtEnd =
      terms.rightMargin ? kPlainBlank : ErasedFor(wanted.back(), terms.backgroundErase);
  RowShift best;
  best.cost = drawing + 1;
  for (size_t i = 0; i < found; ++i) {
    const auto [remove, k, n] = candidates[i];
    unsigned misses;
    if (remove) {
      misses = Misses(wanted, kScreenColumns - n, kScreenColumns, incomingAtEnd);
    } else {
      const ShadowCell incoming = terms.rightMargin && terms.backgroundErase
                                      ? kPlainBlank
                                      : ErasedFor(wanted[k], terms.backgroundErase);
      misses = Misses(wanted, k, k + n, incoming);
    }
    const std::string& sequence = remove ? Deletion(shifts, n) : shifts.insertBy(n);
    const unsigned cost = ShiftCost(Differing(shown, wanted, first, k), misses, sequence.size());
    if (cost < best.cost) best = {remove, k, n, cost, 0};
  }
  // Each cell drawn costs a byte at least; the cursor goes to the row in
  // either case.
  if (best.columns == 0 || best.cost > drawing) return {};
  for (unsigned c = first; c < kScreenColumns; ++c)
    best.leastDrawn += !(shown[c] == wanted[c]) && !IsBlank(wanted[c].character);
  return best;
}
