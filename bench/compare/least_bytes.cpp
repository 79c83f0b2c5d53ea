// The floor for a screen change. The cursor goes by the shortest of a full
// address, a row or column address, a move by several columns, steps (a
// line feed or a step up only away from the region's margins), CR and
// steps, or line feeds or steps up to a nearby row and then a move along it;
// a gap of unchanged cells is drawn over when that is shorter than moving
// past it; blanks to the end of a row are erased in one go, and so are the
// rows from one on to the end of the screen, or the whole screen. xterm
// erases in the pen in force (bce): the rows a scroll brings in, the cells
// an erase, a deletion or an insertion of characters leaves, take its
// colours, so the pen may be set before a scroll; erased in a pen nobody
// knows, they are known to nobody either. Colours and attributes take the
// shortest SGR form, from the pen in force or from the reset, with the
// shortest codes of the 16 and 256 colour palettes.
#include "bench/compare/least_bytes.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "common/utf8.h"

namespace {

constexpr int kMostColumnsShifted = 8;
constexpr int kMostCellsBeforeShift = 8;

// The pen before anything has set it.
const ScreenCell kUnknownPen{.foreground = -2, .background = -2};

using Row = std::vector<ScreenCell>;

struct AttributeCodes {
  bool ScreenCell::*attribute;
  const char* on;
  const char* off;
};

// The attributes and their SGR codes, in the order a sequence gives them.
constexpr AttributeCodes kAttributeCodes[] = {{&ScreenCell::bold, "1", "22"},
                                              {&ScreenCell::italic, "3", "23"},
                                              {&ScreenCell::underline, "4", "24"},
                                              {&ScreenCell::blink, "5", "25"},
                                              {&ScreenCell::reverse, "7", "27"}};

// The cell's attributes as bits, one for each entry of the table.
unsigned Attributes(const ScreenCell& cell) {
  unsigned bits = 0;
  for (size_t i = 0; i < std::size(kAttributeCodes); ++i)
    if (cell.*kAttributeCodes[i].attribute) bits |= 1u << i;
  return bits;
}

struct Cursor {
  enum Place { kUnknown, kAtCell, kPastRowEnd } place = kUnknown;
  int row = 0, column = 0;  // 1-based
};

struct Painter {
  Painter(const ScreenSnapshot& screen, ScrollRegion scrollRegion)
      : after(&screen), region(Resolved(scrollRegion, screen.rows)) {}

  const ScreenSnapshot* after;
  ScrollRegion region;  // resolved
  ScreenCell pen = kUnknownPen;
  Cursor cursor;
  size_t bytes = 0;
};

std::string ColourParameter(int colour, int rgb, bool foreground) {
  if (colour < 0) return foreground ? "39" : "49";
  if (colour == kDirectColour)
    return std::string(foreground ? "38;2;" : "48;2;") + std::to_string(rgb >> 16 & 0xff) + ";" +
           std::to_string(rgb >> 8 & 0xff) + ";" + std::to_string(rgb & 0xff);
  if (colour < 8) return std::to_string((foreground ? 30 : 40) + colour);
  if (colour < 16) return std::to_string((foreground ? 90 : 100) + colour - 8);
  return std::string(foreground ? "38;5;" : "48;5;") + std::to_string(colour);
}

bool IsUnknown(const ScreenCell& pen) {
  return pen.foreground == kUnknownPen.foreground;
}

// The parameters that turn on the attributes of `to` that `from` lacks and
// set the colours that differ.
void AppendChanges(std::vector<std::string>& parameters, const ScreenCell& from,
                   const ScreenCell& to) {
  for (const auto& [attribute, on, off] : kAttributeCodes)
    if (to.*attribute && !(from.*attribute)) parameters.push_back(on);
  if (to.foreground != from.foreground || to.foregroundRgb != from.foregroundRgb)
    parameters.push_back(ColourParameter(to.foreground, to.foregroundRgb, true));
  if (to.background != from.background || to.backgroundRgb != from.backgroundRgb)
    parameters.push_back(ColourParameter(to.background, to.backgroundRgb, false));
}

std::string Sgr(const std::vector<std::string>& parameters) {
  std::string sequence = "\x1b[";
  for (size_t i = 0; i < parameters.size(); ++i) sequence += (i ? ";" : "") + parameters[i];
  return sequence + "m";
}

// A parameter that defaults to 1 is left out when it is 1.
std::string Count(int n) {
  return n > 1 ? std::to_string(n) : "";
}

bool CanStepDown(const Painter& p, int row) {
  return row != p.region.bottom && row < p.after->rows;
}

bool CanStepUp(const Painter& p, int row) {
  return row != p.region.top && row > 1;
}

// The shortest move along the cursor's row: a move by several, back-steps,
// a column address, or a carriage return and a move right.
std::string AlongRow(int from, int column) {
  std::string best = "\x1b[" + Count(column) + "G";
  auto consider = [&best](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  if (column > from) consider("\x1b[" + Count(column - from) + "C");
  if (column < from) {
    int n = from - column;
    consider(n <= 4 ? std::string(static_cast<size_t>(n), '\b') : "\x1b[" + Count(n) + "D");
  }
  consider(column == 1 ? "\r" : "\r\x1b[" + Count(column - 1) + "C");
  return best;
}

// Line feeds or steps up to a nearby row, never across the region's
// margins, or the row address.
std::string ToRow(const Painter& p, int from, int row) {
  std::string best = "\x1b[" + Count(row) + "d";
  const bool down = row > from;
  const int n = down ? row - from : from - row;
  const std::string step = down ? "\n" : "\x1b[A";
  if (n * static_cast<int>(step.size()) >= static_cast<int>(best.size())) return best;
  for (int r = from; r != row; r += down ? 1 : -1)
    if (!(down ? CanStepDown(p, r) : CanStepUp(p, r))) return best;
  std::string steps;
  for (int i = 0; i < n; ++i) steps += step;
  return steps;
}

std::string ShortestMove(const Painter& p, int row, int column) {
  const Cursor& from = p.cursor;
  std::string best = "\x1b[" + (row > 1 || column > 1 ? Count(row) : "") +
                     (column > 1 ? ";" + std::to_string(column) : "") + "H";
  auto consider = [&best](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  bool onCell = from.place == Cursor::kAtCell;
  if (onCell && from.row == row && from.column == column) return {};
  if (onCell && from.row == row) consider(AlongRow(from.column, column));
  if (onCell && from.row != row)
    consider(ToRow(p, from.row, row) +
             (from.column == column ? std::string() : AlongRow(from.column, column)));
  // Past the row's end only a carriage return is sure of the column (on a
  // cell, the moves above have weighed it already).
  if (from.place == Cursor::kPastRowEnd)
    consider("\r" + (from.row == row ? std::string() : ToRow(p, from.row, row)) +
             (column == 1 ? std::string() : AlongRow(1, column)));
  return best;
}

void MoveTo(Painter& p, int row, int column) {
  p.bytes += ShortestMove(p, row, column).size();
  p.cursor = {Cursor::kAtCell, row, column};
}

void SetPen(Painter& p, const ScreenCell& pen) {
  p.bytes += PenChange(p.pen, pen).size();
  p.pen = pen;
}

// A cell as erasing leaves it: blank, in the colours of the pen in force
// (in the unknown pen's, which no cell shows, when that is not known).
ScreenCell Erased(const ScreenCell& pen) {
  ScreenCell erased;
  erased.foreground = pen.foreground;
  erased.background = pen.background;
  erased.foregroundRgb = pen.foregroundRgb;
  erased.backgroundRgb = pen.backgroundRgb;
  return erased;
}

// Bytes to draw cells first..last of `row` with the pen as it stands; a run
// of blanks in one pen may be erased (CSI n X) instead, and moved over
// (CSI n C) where more cells follow or `cursorPast` wants the cursor after
// them. `stays` gets the column the cursor stays on when an erase ends the
// cells, else 0.
size_t DrawnBytes(const ScreenSnapshot& after, int row, int first, int last, ScreenCell pen,
                  bool cursorPast, int* stays = nullptr) {
  size_t bytes = 0;
  if (stays) *stays = 0;
  for (int column = first; column <= last;) {
    const ScreenCell& cell = after.At(row, column);
    size_t change = PenChange(pen, cell).size();
    int end = column;
    while (cell.character == U' ' && Attributes(cell) == 0 && end <= last &&
           after.At(row, end) == cell)
      ++end;
    int run = end - column;
    const bool movedOver = cursorPast || end <= last;
    size_t erased = (3 + Count(run).size()) * (movedOver ? 2 : 1);
    if (run > 0 && erased < static_cast<size_t>(run)) {
      bytes += change + erased;
      if (!movedOver && stays) *stays = column;
      column = end;
    } else {
      bytes += change + EncodeUtf8(cell.character).size();
      ++column;
    }
    pen = cell;
  }
  return bytes;
}

void Draw(Painter& p, int row, int first, int last) {
  int stays = 0;
  p.bytes += DrawnBytes(*p.after, row, first, last, p.pen, false, &stays);
  if (last >= first) p.pen = p.after->At(row, last);
  bool pastEnd = last >= p.after->columns;
  p.cursor = {pastEnd ? Cursor::kPastRowEnd : Cursor::kAtCell, row, pastEnd ? last : last + 1};
  if (stays) p.cursor = {Cursor::kAtCell, row, stays};
}

// The first column of the blanks in one pen that end the row.
int TrailingBlanksStart(const ScreenSnapshot& after, int row) {
  const ScreenCell& last = after.At(row, after.columns);
  if (last.character != U' ') return after.columns + 1;
  int start = after.columns;
  while (start > 1 && after.At(row, start - 1) == last) --start;
  return start;
}

// Cells first..last, erasing instead of drawing them where they lie in the
// blanks that end the row (erasing to the end of the row does no harm to the
// blanks beyond `last`) and that is shorter.
void PaintRun(Painter& p, int row, int first, int last) {
  MoveTo(p, row, first);
  const ScreenSnapshot& after = *p.after;
  int blanks = std::max(first, TrailingBlanksStart(after, row));
  if (blanks <= last) {
    const ScreenCell& blank = after.At(row, after.columns);
    ScreenCell penAtBlanks = blanks > first ? after.At(row, blanks - 1) : p.pen;
    size_t erased = DrawnBytes(after, row, first, blanks - 1, p.pen, true) +
                    PenChange(penAtBlanks, blank).size() + 3;  // CSI K
    if (erased < DrawnBytes(after, row, first, last, p.pen, false)) {
      p.bytes += erased;
      p.pen = blank;
      p.cursor = {Cursor::kAtCell, row, blanks};
      return;
    }
  }
  Draw(p, row, first, last);
}

// The changed runs of one row as `shown` has it, joined where drawing the
// gap between two of them costs no more than moving over it.
void PaintRow(Painter& p, const Row& shown, int row) {
  const ScreenSnapshot& after = *p.after;
  std::vector<int> changed;
  for (int column = 1; column <= after.columns; ++column)
    if (!(shown[static_cast<size_t>(column - 1)] == after.At(row, column)))
      changed.push_back(column);
  size_t i = 0;
  while (i < changed.size()) {
    int first = changed[i], last = first;
    for (; i + 1 < changed.size(); ++i) {
      int next = changed[i + 1];
      Painter atGap = p;
      atGap.cursor = {Cursor::kAtCell, row, last + 1};
      if (DrawnBytes(after, row, last + 1, next - 1, after.At(row, last), true) >
          ShortestMove(atGap, row, next).size())
        break;
      last = next;
    }
    PaintRun(p, row, first, last);
    ++i;
  }
}

Row RowOf(const ScreenSnapshot& screen, int row) {
  auto start = screen.cells.begin() + (row - 1) * screen.columns;
  return Row(start, start + screen.columns);
}

// The row painted after deleting (or inserting) `n` characters at column
// `at`, the cells that come in erased in the pen of the cell that wants
// them when it is a blank.
Painter ShiftedRow(const Painter& start, const Row& shown, int row, int at, int n, bool remove) {
  Painter p = start;
  const ScreenSnapshot& after = *p.after;
  int columns = after.columns;
  // The cells before the shift first, so that the cursor ends at it.
  Row before = shown;
  for (int column = at; column <= columns; ++column)
    before[static_cast<size_t>(column - 1)] = after.At(row, column);
  PaintRow(p, before, row);
  const ScreenCell& wanting = after.At(row, remove ? columns : at);
  if (wanting.character == U' ') SetPen(p, Erased(wanting));
  MoveTo(p, row, at);
  p.bytes += 2 + Count(n).size() + 1;  // CSI n P, CSI n @
  Row moved = shown;
  for (int column = 1; column < at; ++column)
    moved[static_cast<size_t>(column - 1)] = after.At(row, column);
  auto cell = [&moved](int column) -> ScreenCell& {
    return moved[static_cast<size_t>(column - 1)];
  };
  if (remove) {
    for (int column = at; column <= columns - n; ++column)
      cell(column) = shown[static_cast<size_t>(column - 1 + n)];
    for (int column = columns - n + 1; column <= columns; ++column) cell(column) = Erased(p.pen);
  } else {
    for (int column = columns; column >= at + n; --column)
      cell(column) = shown[static_cast<size_t>(column - 1 - n)];
    for (int column = at; column < at + n; ++column) cell(column) = Erased(p.pen);
  }
  PaintRow(p, moved, row);
  return p;
}

// The row painted as it stands, or, where its text moved sideways and it
// lies in the scroll region, after the deletion or insertion that moves it
// back, whichever is less.
void PaintRowBest(Painter& p, const Row& shown, int row, bool sideways) {
  const ScreenSnapshot& after = *p.after;
  int columns = after.columns;
  Painter best = p;
  PaintRow(best, shown, row);
  int first = 1;
  while (first <= columns && shown[static_cast<size_t>(first - 1)] == after.At(row, first)) ++first;
  // Every shift is costed, the cells it leaves wrong painted after it: on a
  // wider terminal a deletion pulls margin blanks into the screen's last
  // columns, which then need drawing.
  if (sideways && first <= columns && row >= p.region.top && row <= p.region.bottom) {
    for (int n = 1; n <= kMostColumnsShifted; ++n) {
      for (int at = first; at <= std::min(first + kMostCellsBeforeShift, columns - n); ++at) {
        for (bool remove : {true, false}) {
          Painter candidate = ShiftedRow(p, shown, row, at, n, remove);
          if (candidate.bytes < best.bytes) best = candidate;
        }
      }
    }
  }
  p = best;
}

// The pens worth erasing the rows from `firstRow` on in: the terminal's own,
// and that of most of their blanks.
std::vector<ScreenCell> ErasingPens(const ScreenSnapshot& screen, int firstRow) {
  std::map<std::tuple<int, int, int, int>, int> blanks;
  for (auto cell = screen.cells.begin() + (firstRow - 1) * screen.columns;
       cell != screen.cells.end(); ++cell)
    if (cell->character == U' ')
      ++blanks[{cell->foreground, cell->background, cell->foregroundRgb, cell->backgroundRgb}];
  std::vector<ScreenCell> pens = {ScreenCell{}};
  auto most = std::max_element(blanks.begin(), blanks.end(),
                               [](const auto& a, const auto& b) { return a.second < b.second; });
  if (most != blanks.end()) {
    ScreenCell pen;
    std::tie(pen.foreground, pen.background, pen.foregroundRgb, pen.backgroundRgb) = most->first;
    if (!(pen == ScreenCell{})) pens.push_back(pen);
  }
  return pens;
}

// `screen` with the rows from `firstRow` on erased in `pen`.
ScreenSnapshot ErasedFrom(const ScreenSnapshot& screen, int firstRow, const ScreenCell& pen) {
  ScreenSnapshot out = screen;
  std::fill(out.cells.begin() + (firstRow - 1) * out.columns, out.cells.end(), Erased(pen));
  return out;
}

size_t PaintRows(Painter p, const ScreenSnapshot& now, int firstRow, bool sideways) {
  for (int row = firstRow; row <= p.after->rows; ++row)
    PaintRowBest(p, RowOf(now, row), row, sideways);
  return p.bytes;
}

// The rows from `row` on erased in `pen` (CSI J at the row's start; CSI 2 J,
// wherever the cursor is, for the whole screen), then painted.
size_t ErasedAndPainted(Painter p, const ScreenSnapshot& now, int row, const ScreenCell& pen) {
  SetPen(p, pen);
  if (row > 1) MoveTo(p, row, 1);
  p.bytes += row > 1 ? 3 : 4;
  return PaintRows(p, ErasedFrom(now, row, pen), row, false);
}

// The rows painted one by one from the top; or, from any row on, erased to
// the screen's end (CSI J at the row's start; CSI 2 J, wherever the cursor
// is, for the whole screen) in a pen worth it, and painted from there.
// Erased rows are all alike, so no shift moves anything of theirs.
size_t Paint(Painter p, const ScreenSnapshot& now, bool sideways) {
  size_t least = SIZE_MAX;
  for (int row = 1; row <= p.after->rows; ++row) {
    for (const ScreenCell& pen : ErasingPens(*p.after, row))
      least = std::min(least, ErasedAndPainted(p, now, row, pen));
    PaintRowBest(p, RowOf(now, row), row, sideways);
  }
  return std::min(least, p.bytes);
}

// The screen after the scroll: the region's rows move up (lines > 0) or
// down, the rows that come in are `incoming` cells.
ScreenSnapshot Scrolled(const ScreenSnapshot& screen, const RegionScroll& scroll,
                        const ScreenCell& incoming) {
  ScreenSnapshot out = screen;
  for (int row = scroll.top; row <= scroll.bottom; ++row) {
    int from = row + scroll.lines;
    for (int column = 1; column <= screen.columns; ++column) {
      ScreenCell& cell = out.cells[static_cast<size_t>((row - 1) * screen.columns + column - 1)];
      cell = from >= scroll.top && from <= scroll.bottom ? screen.At(from, column) : incoming;
    }
  }
  return out;
}

std::string RegionBytes(const ScrollRegion& region, int rows) {
  return "\x1b[" + (region.top > 1 ? std::to_string(region.top) : "") +
         (region.bottom < rows ? ";" + std::to_string(region.bottom) : "") + "r";
}

}  // namespace

std::string PenChange(const ScreenCell& from, const ScreenCell& to) {
  ScreenCell fromPen = from, toPen = to;
  fromPen.character = toPen.character = U' ';
  if (fromPen == toPen) return {};
  if (toPen == ScreenCell{}) return "\x1b[m";  // the terminal's own colours, plain
  // From the reset (an empty parameter) everything `to` has that the plain
  // pen has not; from the pen in force only what changes, attributes that go
  // off by their own codes. A pen nobody knows has to be reset.
  std::vector<std::string> fromReset = {""};
  AppendChanges(fromReset, ScreenCell{}, to);
  std::string reset = Sgr(fromReset);
  if (IsUnknown(from)) return reset;
  std::vector<std::string> changes;
  for (const auto& [attribute, on, off] : kAttributeCodes)
    if (from.*attribute && !(to.*attribute)) changes.push_back(off);
  AppendChanges(changes, from, to);
  std::string changed = Sgr(changes);
  return changed.size() <= reset.size() ? changed : reset;
}

// A scroll goes one of three ways: a scroll by lines (CSI S, or CSI T
// down) with the pen left as it is, the same in the pen of the incoming
// row's blanks, or that pen, a move to the margin the rows come in at and
// line feeds (reverse indexes down).
size_t LeastBytes(const ScreenSnapshot& before, const ScreenSnapshot& after,
                  const LeastMove& move) {
  Painter start(after, move.region);
  if (move.scroll.top == 0 || move.scroll.lines == 0) return Paint(start, before, move.sideways);
  ScrollRegion wanted = Resolved({move.scroll.top, move.scroll.bottom}, after.rows);
  const RegionScroll scroll{wanted.top, wanted.bottom, move.scroll.lines};
  if (!(wanted == start.region)) start.bytes += RegionBytes(wanted, after.rows).size();
  start.region = wanted;
  const bool up = scroll.lines > 0;
  const int lines = up ? scroll.lines : -scroll.lines;
  std::string byLines = "\x1b[" + Count(lines) + (up ? "S" : "T");

  Painter plain = start;
  plain.bytes += byLines.size();
  size_t least = Paint(plain, Scrolled(before, scroll, Erased(plain.pen)), move.sideways);

  const int margin = up ? scroll.bottom : scroll.top;
  const ScreenCell& wanting = after.At(margin, after.columns);
  if (wanting.character == U' ') {
    Painter inPen = start;
    SetPen(inPen, Erased(wanting));
    ScreenSnapshot scrolled = Scrolled(before, scroll, inPen.pen);
    Painter bySu = inPen;
    bySu.bytes += byLines.size();
    least = std::min(least, Paint(bySu, scrolled, move.sideways));
    int first = 1;
    while (first < after.columns && after.At(margin, first) == inPen.pen) ++first;
    Painter byFeeds = inPen;
    MoveTo(byFeeds, margin, first);
    byFeeds.bytes += static_cast<size_t>(lines) * (up ? 1 : 2);  // LF, ESC M
    least = std::min(least, Paint(byFeeds, scrolled, move.sideways));
  }
  return least;
}

size_t LeastRepaintBytes(const ScreenSnapshot& screen) {
  size_t least = SIZE_MAX;
  for (const ScreenCell& pen : ErasingPens(screen, 1))
    least = std::min(least, ErasedAndPainted(Painter(screen, {}), screen, 1, pen));
  return least;
}
