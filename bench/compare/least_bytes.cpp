// The floor for a screen change. Within a row, a gap of unchanged cells is
// drawn over when that is shorter than a new cursor address; colours are
// costed with the shortest SGR forms of the 16 and 256 colour palettes.
#include "bench/compare/least_bytes.h"

#include <algorithm>
#include <vector>

namespace {

std::string ColourParameter(int colour, bool foreground) {
  if (colour < 0) return foreground ? "39" : "49";
  if (colour < 8) return std::to_string((foreground ? 30 : 40) + colour);
  if (colour < 16) return std::to_string((foreground ? 90 : 100) + colour - 8);
  return std::string(foreground ? "38;5;" : "48;5;") + std::to_string(colour);
}

std::string CursorAddress(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

std::string ScrollBytes(const RegionScroll& scroll, int rows) {
  if (scroll.top == 0 || scroll.lines == 0) return {};
  bool whole = scroll.top == 1 && scroll.bottom == rows;
  std::string region =
      "\x1b[" + std::to_string(scroll.top) + ";" + std::to_string(scroll.bottom) + "r";
  std::string up = "\x1b[" + (scroll.lines > 1 ? std::to_string(scroll.lines) : "") + "S";
  return whole ? up : region + up + "\x1b[r";
}

// Bytes of cells first..last of one row of `after`, starting in pen `pen`.
size_t RunBytes(const ScreenSnapshot& after, int row, int first, int last, TerminalCell& pen) {
  size_t bytes = 0;
  for (int column = first; column <= last; ++column) {
    const TerminalCell& cell = after.At(row, column);
    bytes += PenChange(pen, cell).size() + Utf8Of(cell.character).size();
    pen = cell;
  }
  return bytes;
}

// The changed runs of one row, joined where drawing the gap costs no more
// than addressing the next run afresh.
size_t RowBytes(const ScreenSnapshot& now, const ScreenSnapshot& after, int row,
                TerminalCell& pen) {
  std::vector<int> changed;
  for (int column = 1; column <= after.columns; ++column)
    if (!(now.At(row, column) == after.At(row, column))) changed.push_back(column);
  if (changed.empty()) return 0;
  size_t bytes = 0;
  size_t i = 0;
  while (i < changed.size()) {
    int first = changed[i], last = first;
    while (i + 1 < changed.size()) {
      int next = changed[i + 1];
      TerminalCell probe = pen;
      size_t gap = RunBytes(after, row, last + 1, next - 1, probe);
      if (gap > CursorAddress(row, next).size()) break;
      last = next;
      ++i;
    }
    bytes += CursorAddress(row, first).size() + RunBytes(after, row, first, last, pen);
    ++i;
  }
  return bytes;
}

}  // namespace

std::string PenChange(const TerminalCell& from, const TerminalCell& to) {
  if (from.foreground == to.foreground && from.background == to.background &&
      from.flags == to.flags)
    return {};
  std::vector<std::string> parameters;
  TerminalCell base = from;
  if (from.flags & ~to.flags) {
    parameters.push_back("0");
    base = TerminalCell{};
  }
  constexpr std::pair<uint8_t, const char*> kFlags[] = {{kCellBold, "1"},
                                                        {kCellItalic, "3"},
                                                        {kCellUnderline, "4"},
                                                        {kCellBlink, "5"},
                                                        {kCellReverse, "7"}};
  for (auto [flag, code] : kFlags)
    if ((to.flags & flag) && !(base.flags & flag)) parameters.push_back(code);
  if (to.foreground != base.foreground) parameters.push_back(ColourParameter(to.foreground, true));
  if (to.background != base.background) parameters.push_back(ColourParameter(to.background, false));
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
      TerminalCell& cell = out.cells[static_cast<size_t>((row - 1) * screen.columns + column - 1)];
      cell = from <= scroll.bottom ? screen.At(from, column) : TerminalCell{};
    }
  }
  return out;
}

size_t LeastBytes(const ScreenSnapshot& before, const ScreenSnapshot& after,
                  const RegionScroll& scroll) {
  ScreenSnapshot now = Scrolled(before, scroll);
  size_t bytes = ScrollBytes(scroll, before.rows).size();
  // The pen is unknown at the start: the first run pays for setting it whole.
  TerminalCell pen{U' ', -2, -2, 0};
  for (int row = 1; row <= after.rows; ++row) bytes += RowBytes(now, after, row, pen);
  return bytes;
}
