// Tables drawn with the box-drawing characters of code page 437: measured
// first, then drawn with a frame, a double rule under the header rows and
// each cell aligned as its column says. A cell is a run of words, as a
// paragraph is, and a word with a break before it starts a new line inside
// the cell. Cells keep their attribute codes, which take no column.
#pragma once

#include <vector>

#include "binder/paragraph_fill.h"

enum class CellAlignment { kLeft, kCenter, kRight };

using TableCell = std::vector<FillWord>;

struct TableCells {
  std::vector<CellAlignment> alignments;     // one per column
  std::vector<std::vector<TableCell>> rows;  // a row may have fewer cells than columns
  size_t headerRows = 0;                     // the first rows, set off by a double rule
};

struct DrawnTable {
  std::vector<LineBytes> lines;  // top frame to bottom frame
  // False when the columns do not fit the width even with every cell filled
  // to its longest word: the table is then drawn wider.
  bool fits = true;
  size_t widestRow = 0;  // the row that needs the most columns so
};

// The table's lines, at most `width` columns wide where it can be: every
// column as wide as its widest cell when they all fit; else the narrow
// columns kept whole and the text of the wide ones filled inside them, each
// column as wide as its longest word at least.
DrawnTable DrawTable(const TableCells& table, unsigned width);
