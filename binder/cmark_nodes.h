// The Markdown walk's hold on cmark-gfm: the one header that includes the
// parser's interface, owners that free an iterator, a parser or a tree of
// nodes when they go out of scope, and the test for a node that one of the
// GitHub extensions made.
#pragma once

#include <cmark-gfm.h>

#include <memory>
#include <string_view>

struct CmarkIterFree {
  void operator()(cmark_iter* iter) const { cmark_iter_free(iter); }
};
struct CmarkParserFree {
  void operator()(cmark_parser* parser) const { cmark_parser_free(parser); }
};
struct CmarkNodeFree {
  void operator()(cmark_node* node) const { cmark_node_free(node); }
};

using CmarkIter = std::unique_ptr<cmark_iter, CmarkIterFree>;
using CmarkParser = std::unique_ptr<cmark_parser, CmarkParserFree>;
// A document, or any node with its children, that belongs to no tree.
using CmarkDocument = std::unique_ptr<cmark_node, CmarkNodeFree>;

// True when `node` is of the extension's type `name` ("table",
// "strikethrough", "tasklist" ...), which has no number of its own.
inline bool TypeIs(cmark_node* node, const char* name) {
  const char* type = cmark_node_get_type_string(node);
  return type != nullptr && std::string_view(type) == name;
}
