// Tables drawn with the box-drawing characters of code page 437: measured
// first (each column as wide as its widest cell), then drawn with a frame, a
// double rule under the header rows and each cell aligned as its column
// says. Cells keep their attribute codes, which take no column.
#pragma once

#include <vector>

#include "binder/paragraph_fill.h"

enum class CellAlignment { kLeft, kCenter, kRight };

struct TableCells {
  std::vector<CellAlignment> alignments;     // one per column
  std::vector<std::vector<LineBytes>> rows;  // a row may have fewer cells than columns
  size_t headerRows = 0;                     // the first rows, set off by a double rule
};

// The table's lines, top frame to bottom frame.
std::vector<LineBytes> DrawTable(const TableCells& table);
