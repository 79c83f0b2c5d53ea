// A frame line is its corner, then per column a run of the rule character
// as wide as the column and its padding, joined by the crossing character.
#include "binder/table_drawing.h"

#include <algorithm>
#include <numeric>

namespace {

namespace box {
constexpr uint8_t kHorizontal = 196, kVertical = 179;
constexpr uint8_t kDoubleHorizontal = 205;
constexpr uint8_t kTopLeft = 218, kTopDown = 194, kTopRight = 191;
constexpr uint8_t kBottomLeft = 192, kBottomUp = 193, kBottomRight = 217;
// The double rule crosses single vertical lines, so its ends and crossing are the mixed
// single-and-double characters.
constexpr uint8_t kDoubleLeft = 198, kDoubleCross = 216, kDoubleRight = 181;
}  // namespace box

// Each column takes its width, two blanks of padding and one rule.
constexpr unsigned kColumnFrame = 3;

struct FrameLine {
  uint8_t left, rule, cross, right;
};

// Widths of 3 and 5 give 1 + 5 + 1 + 7 + 1 = 15 columns, the same as a text line from Row, so that
// the corners and crossings meet the vertical rules.
LineBytes Frame(const std::vector<unsigned>& widths, FrameLine f) {
  LineBytes line{f.left};
  for (size_t c = 0; c < widths.size(); ++c) {
    if (c > 0) line.push_back(f.cross);
    line.insert(line.end(), widths[c] + 2, f.rule);
  }
  line.push_back(f.right);
  return line;
}

// The columns a cell takes unfilled (its widest line between breaks), and
// its longest word.
struct CellMeasure {
  unsigned natural = 0;
  unsigned longestWord = 0;
};

// Words of 4 and 3 columns with one space between them, then a word of 6 after a break, measure as
// lines of 8 and 6: natural 8, longest word 6. The space before a word that starts a line is not
// counted, and an empty cell measures 0 for both.
CellMeasure Measure(const TableCell& cell) {
  CellMeasure m;
  unsigned line = 0;
  for (size_t i = 0; i < cell.size(); ++i) {
    unsigned word = DisplayWidth(cell[i].bytes);
    line = i == 0 || cell[i].breakBefore ? word : line + cell[i].spaceBefore + word;
    m.natural = std::max(m.natural, line);
    m.longestWord = std::max(m.longestWord, word);
  }
  return m;
}

// The narrow columns keep their whole width; the room left is shared by the
// others, each given its longest word first and the rest in proportion to
// what more it would take.
std::vector<unsigned> ColumnWidths(const std::vector<unsigned>& natural,
                                   const std::vector<unsigned>& longest, unsigned room) {
  // With natural widths 4, 30 and 50, longest words 4, 10 and 12 and room 60, the first column is
  // kept whole and leaves 56. The others need at least 22, and the spare 34 is split 20 to 38,
  // giving 10 + 11 and 12 + 22.
  std::vector<unsigned> widths = natural;
  if (std::accumulate(natural.begin(), natural.end(), 0u) <= room) return widths;
  std::vector<size_t> wide(natural.size());
  std::iota(wide.begin(), wide.end(), 0);
  // Each column kept whole can raise the share of the rest, so the pass repeats until none is
  // kept. The room cannot go below zero, since a pass takes at most the share for each column.
  for (bool kept = true; kept && !wide.empty();) {
    kept = false;
    unsigned share = room / static_cast<unsigned>(wide.size());
    for (auto c = wide.begin(); c != wide.end();) {
      if (natural[*c] <= share) {
        room -= natural[*c];
        c = wide.erase(c);
        kept = true;
      } else {
        ++c;
      }
    }
  }
  unsigned least = 0, more = 0;
  for (size_t c : wide) {
    least += longest[c];
    // A cell's natural width is at least its longest word, so this difference cannot wrap.
    more += natural[c] - longest[c];
  }
  // With no spare room the wide columns stay at their longest words, and DrawTable finds that the
  // sum exceeds the room.
  unsigned spare = room > least ? room - least : 0;
  for (size_t c : wide) {
    // The division rounds down, so the widths never add up to more than the room, though a column
    // or two may stay unused.
    unsigned extra =
        more == 0 ? 0 : static_cast<unsigned>(uint64_t{spare} * (natural[c] - longest[c]) / more);
    widths[c] = longest[c] + extra;
  }
  return widths;
}

LineBytes AlignedPart(const LineBytes& text, unsigned width, CellAlignment alignment) {
  // Measured in columns, not bytes, because attribute codes take none. The minimum keeps a text
  // wider than its column from wrapping the subtraction.
  unsigned room = width - std::min(width, DisplayWidth(text));
  unsigned before = alignment == CellAlignment::kRight    ? room
                    : alignment == CellAlignment::kCenter ? room / 2
                                                          : 0;
  // One blank of padding stands on each side besides the alignment. Centering 4 columns in 7 puts
  // 1 blank before and 2 after, the odd one going right.
  LineBytes part(1 + before, ' ');
  part.insert(part.end(), text.begin(), text.end());
  part.insert(part.end(), 1 + room - before, ' ');
  return part;
}

// A row's lines: each cell filled into its column, as many lines as its
// tallest cell needs.
std::vector<LineBytes> Row(const std::vector<TableCell>& cells, const std::vector<unsigned>& widths,
                           const std::vector<CellAlignment>& alignments) {
  std::vector<std::vector<LineBytes>> filled(widths.size());
  // Starting at 1 gives a row of empty or absent cells one blank line.
  size_t height = 1;
  for (size_t c = 0; c < widths.size() && c < cells.size(); ++c) {
    filled[c] = FillWords(cells[c], widths[c]);
    height = std::max(height, filled[c].size());
  }
  std::vector<LineBytes> lines;
  for (size_t l = 0; l < height; ++l) {
    LineBytes line{box::kVertical};
    for (size_t c = 0; c < widths.size(); ++c) {
      static const LineBytes kEmpty;
      const LineBytes& text = l < filled[c].size() ? filled[c][l] : kEmpty;
      LineBytes part = AlignedPart(text, widths[c], alignments[c]);
      line.insert(line.end(), part.begin(), part.end());
      line.push_back(box::kVertical);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace

DrawnTable DrawTable(const TableCells& table, unsigned width) {
  size_t columns = table.alignments.size();
  // A row may have more cells than there are alignments; the extra columns are aligned left below.
  for (const auto& row : table.rows) columns = std::max(columns, row.size());
  std::vector<unsigned> natural(columns, 0), longest(columns, 0);
  DrawnTable drawn;
  unsigned widestNeed = 0;
  for (size_t r = 0; r < table.rows.size(); ++r) {
    unsigned need = 0;
    for (size_t c = 0; c < table.rows[r].size(); ++c) {
      CellMeasure m = Measure(table.rows[r][c]);
      natural[c] = std::max(natural[c], m.natural);
      longest[c] = std::max(longest[c], m.longestWord);
      need += m.longestWord;
    }
    // Only a greater need replaces the row, so the first of equals is reported.
    if (need > widestNeed) {
      widestNeed = need;
      drawn.widestRow = r;
    }
  }
  // Two columns take 1 + 3 * 2 = 7 for the frame, leaving 73 of 80.
  unsigned frame = 1 + kColumnFrame * static_cast<unsigned>(columns);
  unsigned room = width > frame ? width - frame : 0;
  std::vector<unsigned> widths = ColumnWidths(natural, longest, room);
  drawn.fits = std::accumulate(widths.begin(), widths.end(), 0u) <= room;
  std::vector<CellAlignment> alignments = table.alignments;
  alignments.resize(columns, CellAlignment::kLeft);

  std::vector<LineBytes>& lines = drawn.lines;
  lines.push_back(Frame(widths, {box::kTopLeft, box::kHorizontal, box::kTopDown, box::kTopRight}));
  for (size_t r = 0; r < table.rows.size(); ++r) {
    // No double rule is drawn when there are no header rows or when every row is one.
    if (r > 0 && r == table.headerRows) {
      lines.push_back(Frame(widths, {box::kDoubleLeft, box::kDoubleHorizontal, box::kDoubleCross,
                                     box::kDoubleRight}));
    }
    for (LineBytes& line : Row(table.rows[r], widths, alignments)) lines.push_back(std::move(line));
  }
  lines.push_back(
      Frame(widths, {box::kBottomLeft, box::kHorizontal, box::kBottomUp, box::kBottomRight}));
  return drawn;
}
