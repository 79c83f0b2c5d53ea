// The nodes to replace are gathered first and replaced afterwards, since the
// tree may not change under its iterator. Inline tags are read deepest
// first, so that a node that holds tags is done before one around it moves
// or removes it.
#include "binder/html_in_markdown.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "binder/cmark_nodes.h"
#include "binder/html_blocks.h"
#include "binder/html_fragment.h"
#include "binder/html_inline_tags.h"
#include "binder/html_nodes.h"

namespace {

void ReadHtmlBlock(cmark_node* block, const MarkdownLines& lines, Diagnostics& diagnostics) {
  const char* literal = cmark_node_get_literal(block);
  std::string_view html = literal != nullptr ? literal : "";
  SourcePlace first = BytePlaceOf(block).value_or(SourcePlace{});
  HtmlOrigin origin = OriginOf(html, first, lines);
  size_t deepAt = 0;
  if (HtmlNestingDepth(html, kMaxHtmlNesting, deepAt) > kMaxHtmlNesting) {
    SourcePlace place = PlaceInSource(origin, deepAt);
    diagnostics.Error(lines.Place(place.line, place.column),
                      "the HTML nests more than " + std::to_string(kMaxHtmlNesting) +
                          " elements deep here; it is not read");
  } else {
    ParsedHtml parsed = ParseHtmlFragment(html);
    InsertHtmlBlocks(parsed->root, origin, block, diagnostics);
  }
  DeleteNode(block);
}

}  // namespace

void ReadHtmlInMarkdown(cmark_node* document, cmark_node* keep, const MarkdownLines& lines,
                        Diagnostics& diagnostics) {
  std::vector<cmark_node*> blocks;
  std::vector<cmark_node*> holders;  // nodes with inline tags among their children
  std::unordered_set<cmark_node*> seen;
  CmarkIter iter(cmark_iter_new(document));
  for (cmark_event_type event; (event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE;) {
    cmark_node* node = cmark_iter_get_node(iter.get());
    if (event != CMARK_EVENT_ENTER || node == keep) continue;
    if (cmark_node_get_type(node) == CMARK_NODE_HTML_BLOCK) blocks.push_back(node);
    if (cmark_node_get_type(node) == CMARK_NODE_HTML_INLINE) {
      cmark_node* parent = cmark_node_parent(node);
      if (seen.insert(parent).second) holders.push_back(parent);
    }
  }
  for (auto it = holders.rbegin(); it != holders.rend(); ++it) {
    ReadInlineTags(*it, lines, diagnostics);
  }
  for (cmark_node* block : blocks) ReadHtmlBlock(block, lines, diagnostics);
}
