// Clipping of cell runs against the grid.
#include "console/cell_run.h"

#include <algorithm>

#include "console/console_state.h"

CellRun ClipRun(int column, int row, size_t length) {
  CellRun run;
  // Widened before the arithmetic, so that extreme coordinates cannot overflow an int.
  long long start = (static_cast<long long>(row) - 1) * kScreenColumns;
  long long leftOfRow = 0;
  if (column < 1) {
    leftOfRow = 1LL - column;  // these cells have no column on the row
  } else {
    start += column - 1;
  }
  // Column 79 of row 0 with length 5 gives start -2, so 2 cells are skipped and 3 land from cell 0
  // on.
  long long aboveGrid = start < 0 ? -start : 0;
  long long skipped = leftOfRow + aboveGrid;
  start += aboveGrid;
  const Console& console = TheConsole();
  // An empty grid makes the total 0, so the run comes back empty.
  long long total = std::min<long long>(console.screenRows * kScreenColumns,
                                        static_cast<long long>(console.cells.size() / 2));
  if (skipped >= static_cast<long long>(length) || start >= total) return run;
  run.firstCell = static_cast<size_t>(start);
  run.skipped = static_cast<size_t>(skipped);
  run.count = std::min(length - run.skipped, static_cast<size_t>(total - start));
  return run;
}
