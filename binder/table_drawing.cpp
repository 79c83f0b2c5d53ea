// A frame line is its corner, then per column a run of the rule character
// as wide as the column and its padding, joined by the crossing character.
#include "binder/table_drawing.h"

#include <algorithm>

namespace {

namespace box {
constexpr uint8_t kHorizontal = 196, kVertical = 179;
constexpr uint8_t kDoubleHorizontal = 205;
constexpr uint8_t kTopLeft = 218, kTopDown = 194, kTopRight = 191;
constexpr uint8_t kBottomLeft = 192, kBottomUp = 193, kBottomRight = 217;
constexpr uint8_t kDoubleLeft = 198, kDoubleCross = 216, kDoubleRight = 181;
}  // namespace box

struct FrameLine {
  uint8_t left, rule, cross, right;
};

// Widths {3, 1} give corner, 5 rules, crossing, 3 rules, corner: 11 bytes. The 2 added per column
// match the padding spaces in Row, which keeps the borders in line.
LineBytes Frame(const std::vector<unsigned>& widths, FrameLine f) {
  LineBytes line{f.left};
  for (size_t c = 0; c < widths.size(); ++c) {
    if (c > 0) line.push_back(f.cross);
    line.insert(line.end(), widths[c] + 2, f.rule);
  }
  line.push_back(f.right);
  return line;
}

LineBytes Row(const std::vector<LineBytes>& cells, const std::vector<unsigned>& widths,
              const std::vector<CellAlignment>& alignments) {
  LineBytes line{box::kVertical};
  for (size_t c = 0; c < widths.size(); ++c) {
    static const LineBytes kEmpty;
    const LineBytes& cell = c < cells.size() ? cells[c] : kEmpty;
    // The subtraction is unsigned; it cannot wrap for a cell of the row, because DrawTable made
    // the column at least as wide as each of its cells.
    unsigned room = widths[c] - DisplayWidth(cell);
    unsigned before = 0;
    if (alignments[c] == CellAlignment::kRight) before = room;
    // With width 6 and a cell 3 wide, room is 3 and before is 1, so 2 spaces precede the cell and
    // 3 follow: an odd space goes to the right.
    if (alignments[c] == CellAlignment::kCenter) before = room / 2;
    line.insert(line.end(), 1 + before, uint8_t{' '});
    line.insert(line.end(), cell.begin(), cell.end());
    line.insert(line.end(), 1 + room - before, uint8_t{' '});
    line.push_back(box::kVertical);
  }
  return line;
}

}  // namespace

std::vector<LineBytes> DrawTable(const TableCells& table) {
  size_t columns = table.alignments.size();
  // A row longer than the alignment list adds columns, so widths[c] below stays in range.
  for (const auto& row : table.rows) columns = std::max(columns, row.size());
  std::vector<unsigned> widths(columns, 0);
  for (const auto& row : table.rows) {
    for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], DisplayWidth(row[c]));
  }
  std::vector<CellAlignment> alignments = table.alignments;
  // This can only lengthen the copy; Row reads an alignment for each width, so the extra columns
  // need one too.
  alignments.resize(columns, CellAlignment::kLeft);

  std::vector<LineBytes> lines;
  lines.push_back(Frame(widths, {box::kTopLeft, box::kHorizontal, box::kTopDown, box::kTopRight}));
  for (size_t r = 0; r < table.rows.size(); ++r) {
    // No rule is drawn when headerRows is 0, nor when it equals the row count, as the loop ends
    // before reaching it.
    if (r > 0 && r == table.headerRows) {
      lines.push_back(Frame(widths, {box::kDoubleLeft, box::kDoubleHorizontal, box::kDoubleCross,
                                     box::kDoubleRight}));
    }
    lines.push_back(Row(table.rows[r], widths, alignments));
  }
  lines.push_back(
      Frame(widths, {box::kBottomLeft, box::kHorizontal, box::kBottomUp, box::kBottomRight}));
  return lines;
}
