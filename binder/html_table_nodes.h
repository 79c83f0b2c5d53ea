// An HTML table as the Markdown table node the book draws its tables from,
// so that it is laid out by the same rules (columns fitted to the page,
// cells filled, <br> breaking a cell's line).
#pragma once

#include <vector>

#include "binder/diagnostics.h"

struct cmark_node;

enum class HtmlCellAlign { kNone, kLeft, kCenter, kRight };

struct HtmlTableCell {
  cmark_node* content = nullptr;  // a paragraph of the cell's inline nodes; null: empty
  HtmlCellAlign align = HtmlCellAlign::kNone;
};

struct HtmlTableRows {
  std::vector<std::vector<HtmlTableCell>> cells;  // a row may have fewer cells than others
  size_t headerRows = 0;                          // the first rows, the table's header
};

// The table of `rows` at `place` (a byte place), each column aligned as its
// first cell that says how; null when no cell shows anything. The cells'
// content is moved into the table, and what is left of `rows` freed.
cmark_node* MakeTableNode(HtmlTableRows& rows, SourcePlace place);
