// How deep a Markdown document nests. The walker and the inline renderer
// recurse once per level, so a document nested far deeper than any text
// would run out of stack; such a document is refused at the first place
// that goes too deep.
#pragma once

#include <string>

struct cmark_node;

namespace markdown_nesting {
// Lists inside lists, quotes inside quotes, and emphasis, strikethrough and
// links inside each other may each nest this deep, counted as an author
// counts them: "- - a" is two lists, ">> a" two quotes.
inline constexpr unsigned kMaxLevels = 100;
// All containers together (lists, their items, quotes, inlines, table cells)
// never nest deeper than this.
inline constexpr unsigned kMaxDepth = 500;
}  // namespace markdown_nesting

struct NestingFault {
  cmark_node* node = nullptr;  // the first node too deep, or null
  // How: "more than 100 levels deep here (lists inside lists)".
  std::string what;
};

// The first node, in document order, past one of the limits above.
NestingFault FindNestingFault(cmark_node* document);
