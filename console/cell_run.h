// Runs of consecutive cells in row order, clipped to the grid: the one place
// that turns a column, a row and a length into cell offsets, so that no write
// or read can reach outside the grid whatever the coordinates.
#pragma once

#include <cstddef>
#include <cstdint>

// The part of a run that lies on the grid. Cells to the left of column 1 of
// the start row, on rows above row 1, or after the last cell are dropped;
// past column 80 the run goes on in column 1 of the next row.
struct CellRun {
  size_t firstCell = 0;  // index of the first cell on the grid, row-major
  size_t skipped = 0;    // leading cells of the run that fell off the grid
  size_t count = 0;      // cells of the run that are on the grid
};

CellRun ClipRun(int column, int row, size_t length);

// Byte offset of a cell index in the grid.
inline size_t CellOffset(size_t cell) {
  return cell * 2;
}
