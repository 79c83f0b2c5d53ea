// cmark-gfm makes table cells that are freed whole only when its parser
// makes them, so the table is parsed from a skeleton of the right shape
// and the cells' content moved in.
#include "binder/html_table_nodes.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>

#include <algorithm>
#include <string>

#include "binder/cmark_nodes.h"
#include "binder/html_nodes.h"

namespace {

// Builds a table of rowCount rows and one column per entry of `aligns`, with an x in each cell.
// For three rows aligned center and none, the text is "| x | x |", then "|:-:|---|", then "| x | x
// |" twice. The delimiter row is what makes the parser see a table.
CmarkDocument TableSkeleton(size_t rowCount, const std::vector<HtmlCellAlign>& aligns) {
  std::string row = "|";
  std::string delimiter = "|";
  for (HtmlCellAlign a : aligns) {
    row += " x |";
    delimiter += a == HtmlCellAlign::kCenter  ? ":-:|"
                 : a == HtmlCellAlign::kRight ? "--:|"
                 : a == HtmlCellAlign::kLeft  ? ":--|"
                                              : "---|";
  }
  std::string markdown = row + "\n" + delimiter + "\n";
  // Starts at 1 because the line above the delimiter is already the first row.
  for (size_t r = 1; r < rowCount; ++r) markdown += row + "\n";
  cmark_gfm_core_extensions_ensure_registered();
  CmarkParser parser(cmark_parser_new(CMARK_OPT_DEFAULT));
  // The lookup by name finds the extension only once the core extensions are registered.
  cmark_parser_attach_syntax_extension(parser.get(), cmark_find_syntax_extension("table"));
  cmark_parser_feed(parser.get(), markdown.data(), markdown.size());
  return CmarkDocument(cmark_parser_finish(parser.get()));
}

// A table cell holds no line ends of its own: a line end of the text is a
// blank there, a line break a <br> tag (the one tag it may hold).
void MoveIntoCell(cmark_node* from, cmark_node* cell) {
  // Unlinking makes the next child the first one, so the loop ends with `from` empty but still
  // allocated; FreeCells frees it later.
  while (cmark_node* child = cmark_node_first_child(from)) {
    cmark_node_unlink(child);
    cmark_node_type type = cmark_node_get_type(child);
    if (type == CMARK_NODE_SOFTBREAK || type == CMARK_NODE_LINEBREAK) {
      // Read before the node is freed, so that its replacement keeps the place.
      SourcePlace place = MadeNodePlace(child).value_or(SourcePlace{});
      cmark_node_free(child);
      child = type == CMARK_NODE_SOFTBREAK ? NewTextNode(" ", place)
                                           : NewPlacedNode(CMARK_NODE_HTML_INLINE, place);
      if (type == CMARK_NODE_LINEBREAK) cmark_node_set_literal(child, "<br>");
    }
    AppendOrFree(cell, child);
  }
}

// Clears each pointer after freeing it, so that `rows` is left without dangling content.
void FreeCells(HtmlTableRows& rows) {
  for (auto& row : rows.cells) {
    for (HtmlTableCell& cell : row) {
      if (cell.content != nullptr) cmark_node_free(cell.content);
      cell.content = nullptr;
    }
  }
}

}  // namespace

cmark_node* MakeTableNode(HtmlTableRows& rows, SourcePlace place) {
  bool shows = false;
  size_t columns = 0;
  for (auto& row : rows.cells) {
    columns = std::max(columns, row.size());
    for (HtmlTableCell& cell : row) shows = shows || (cell.content && ShowsSomething(cell.content));
  }
  // Past this test there is at least one row and one column, so the skeleton does hold a table.
  if (!shows) {
    FreeCells(rows);
    return nullptr;
  }
  std::vector<HtmlCellAlign> aligns(columns, HtmlCellAlign::kNone);
  for (auto& row : rows.cells) {
    for (size_t c = 0; c < row.size(); ++c) {
      // The first row that names an alignment wins: none, right, left down a column gives right.
      if (aligns[c] == HtmlCellAlign::kNone) aligns[c] = row[c].align;
    }
  }
  CmarkDocument document = TableSkeleton(rows.cells.size(), aligns);
  cmark_node* table = cmark_node_first_child(document.get());
  SetMadePlace(table, place);
  size_t r = 0;
  for (cmark_node* row = cmark_node_first_child(table); row; row = cmark_node_next(row), ++r) {
    SetMadePlace(row, place);
    // The parser marks the first row alone as header, so the flag is set on every row: headerRows
    // 2 marks rows 0 and 1, and 0 clears the mark.
    cmark_gfm_extensions_set_table_row_is_header(row, r < rows.headerRows ? 1 : 0);
    size_t c = 0;
    for (cmark_node* cell = cmark_node_first_child(row); cell; cell = cmark_node_next(cell), ++c) {
      while (cmark_node* x = cmark_node_first_child(cell)) DeleteNode(x);
      // A row shorter than the widest has no entry here; its remaining cells stay empty and take
      // the table's place.
      const HtmlTableCell* from = c < rows.cells[r].size() ? &rows.cells[r][c] : nullptr;
      // Content must be a made node, as its place is used without a test.
      SetMadePlace(cell, from && from->content ? *MadeNodePlace(from->content) : place);
      if (from && from->content) MoveIntoCell(from->content, cell);
    }
  }
  FreeCells(rows);
  // Taken out of the document before that goes out of scope and frees its tree; the caller then
  // owns the table.
  cmark_node_unlink(table);
  return table;
}
