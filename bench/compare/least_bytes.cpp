// The floor for a screen change. The cursor goes by the shortest of a full
// address, a move right, CR or CR LF; a gap of unchanged cells is drawn over
// when that is shorter than moving past it; blanks to the end of a row are
// erased in one go (xterm erases in the current background); colours take
// the shortest SGR forms of the 16 and 256 colour palettes.
#include "bench/compare/least_bytes.h"

#include <algorithm>
#include <vector>

#include "common/utf8.h"

namespace {

struct Cursor {
  int row = 0, column = 0;
  bool known = false;  // unknown at first, and after the last column (pending wrap)
};

struct RowPainter {
  const ScreenSnapshot& after;
  ScreenCell pen;
  Cursor cursor;
  size_t bytes = 0;
};

// The attributes and their SGR codes, in the order a sequence gives them.
constexpr std::pair<bool ScreenCell::*, const char*> kAttributeCodes[] = {
    {&ScreenCell::bold, "1"},
    {&ScreenCell::italic, "3"},
    {&ScreenCell::underline, "4"},
    {&ScreenCell::blink, "5"},
    {&ScreenCell::reverse, "7"}};

// The cell's attributes as bits, one for each entry of the table.
unsigned Attributes(const ScreenCell& cell) {
  unsigned bits = 0;
  for (size_t i = 0; i < std::size(kAttributeCodes); ++i)
    if (cell.*kAttributeCodes[i].first) bits |= 1u << i;
  return bits;
}

std::string ColourParameter(int colour, int rgb, bool foreground) {
  if (colour < 0) return foreground ? "39" : "49";
  if (colour == kDirectColour)
    return std::string(foreground ? "38;2;" : "48;2;") + std::to_string(rgb >> 16 & 0xff) + ";" +
           std::to_string(rgb >> 8 & 0xff) + ";" + std::to_string(rgb & 0xff);
  if (colour < 8) return std::to_string((foreground ? 30 : 40) + colour);
  if (colour < 16) return std::to_string((foreground ? 90 : 100) + colour - 8);
  return std::string(foreground ? "38;5;" : "48;5;") + std::to_string(colour);
}

std::string Count(int n) {
  return n > 1 ? std::to_string(n) : "";
}

std::string ShortestMove(const Cursor& from, int row, int column) {
  std::string best = "\x1b[" + (row > 1 || column > 1 ? Count(row) : "") +
                     (column > 1 ? ";" + std::to_string(column) : "") + "H";
  auto consider = [&best](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  if (!from.known) return best;
  if (from.row == row && from.column == column) return {};
  if (from.row == row && column > from.column)
    consider("\x1b[" + Count(column - from.column) + "C");
  if (column == 1 && from.row == row) consider("\r");
  if (column == 1 && from.row + 1 == row) consider("\r\n");
  return best;
}

std::string ScrollBytes(const RegionScroll& scroll, int rows) {
  if (scroll.top == 0 || scroll.lines == 0) return {};
  std::string up = "\x1b[" + Count(scroll.lines) + "S";
  if (scroll.top == 1 && scroll.bottom == rows) return up;
  return "\x1b[" + Count(scroll.top) + ";" + std::to_string(scroll.bottom) + "r" + up + "\x1b[r";
}

// Bytes to draw cells first..last of `row` with the pen as it stands.
size_t DrawnBytes(const ScreenSnapshot& after, int row, int first, int last, ScreenCell pen) {
  size_t bytes = 0;
  for (int column = first; column <= last; ++column) {
    const ScreenCell& cell = after.At(row, column);
    bytes += PenChange(pen, cell).size() + EncodeUtf8(cell.character).size();
    pen = cell;
  }
  return bytes;
}

void Draw(RowPainter& p, int row, int first, int last) {
  p.bytes += DrawnBytes(p.after, row, first, last, p.pen);
  if (last >= first) p.pen = p.after.At(row, last);
  p.cursor = {row, last + 1, last < p.after.columns};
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
void PaintRun(RowPainter& p, int row, int first, int last) {
  p.bytes += ShortestMove(p.cursor, row, first).size();
  p.cursor = {row, first, true};
  int blanks = std::max(first, TrailingBlanksStart(p.after, row));
  if (blanks <= last) {
    const ScreenCell& blank = p.after.At(row, p.after.columns);
    ScreenCell penAtBlanks = blanks > first ? p.after.At(row, blanks - 1) : p.pen;
    size_t erased = DrawnBytes(p.after, row, first, blanks - 1, p.pen) +
                    PenChange(penAtBlanks, blank).size() + 3;  // CSI K
    if (erased < DrawnBytes(p.after, row, first, last, p.pen)) {
      p.bytes += erased;
      p.pen = blank;
      p.cursor = {row, blanks, true};
      return;
    }
  }
  Draw(p, row, first, last);
}

// The changed runs of one row, joined where drawing the gap between two of
// them costs no more than moving over it.
void PaintRow(RowPainter& p, const ScreenSnapshot& now, int row) {
  std::vector<int> changed;
  for (int column = 1; column <= p.after.columns; ++column)
    if (!(now.At(row, column) == p.after.At(row, column))) changed.push_back(column);
  size_t i = 0;
  while (i < changed.size()) {
    int first = changed[i], last = first;
    for (; i + 1 < changed.size(); ++i) {
      int next = changed[i + 1];
      ScreenCell penAtGap = p.after.At(row, last);
      Cursor atGap{row, last + 1, true};
      if (DrawnBytes(p.after, row, last + 1, next - 1, penAtGap) >
          ShortestMove(atGap, row, next).size())
        break;
      last = next;
    }
    PaintRun(p, row, first, last);
    ++i;
  }
}

}  // namespace

std::string PenChange(const ScreenCell& from, const ScreenCell& to) {
  ScreenCell fromPen = from, toPen = to;
  fromPen.character = toPen.character = U' ';
  if (fromPen == toPen) return {};
  std::vector<std::string> parameters;
  ScreenCell base = from;
  if (Attributes(from) & ~Attributes(to)) {
    parameters.push_back("0");
    base = ScreenCell{};
  }
  for (const auto& [attribute, code] : kAttributeCodes)
    if (to.*attribute && !(base.*attribute)) parameters.push_back(code);
  if (to.foreground != base.foreground || to.foregroundRgb != base.foregroundRgb)
    parameters.push_back(ColourParameter(to.foreground, to.foregroundRgb, true));
  if (to.background != base.background || to.backgroundRgb != base.backgroundRgb)
    parameters.push_back(ColourParameter(to.background, to.backgroundRgb, false));
  std::string sequence = "\x1b[";
  for (size_t i = 0; i < parameters.size(); ++i) sequence += (i ? ";" : "") + parameters[i];
  return sequence + "m";
}

ScreenSnapshot Scrolled(const ScreenSnapshot& screen, const RegionScroll& scroll) {
  ScreenSnapshot out = screen;
  if (scroll.top == 0 || scroll.lines <= 0) return out;
  for (int row = scroll.top; row <= scroll.bottom; ++row) {
    int from = row + scroll.lines;
    for (int column = 1; column <= screen.columns; ++column) {
      ScreenCell& cell = out.cells[static_cast<size_t>((row - 1) * screen.columns + column - 1)];
      cell = from <= scroll.bottom ? screen.At(from, column) : ScreenCell{};
    }
  }
  return out;
}

size_t LeastBytes(const ScreenSnapshot& before, const ScreenSnapshot& after,
                  const RegionScroll& scroll) {
  ScreenSnapshot now = Scrolled(before, scroll);
  // The pen is unknown at the start: the first run pays for setting it whole.
  RowPainter painter{after, ScreenCell{.foreground = -2, .background = -2}, Cursor{}, 0};
  painter.bytes = ScrollBytes(scroll, before.rows).size();
  for (int row = 1; row <= after.rows; ++row) PaintRow(painter, now, row);
  return painter.bytes;
}
