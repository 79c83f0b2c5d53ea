/*
 * Walks the parsed tree with cmark's iterator, which does not recurse, so the check itself is not
 * at risk from the depth it looks for. Each node entered is sorted into a kind, and the walk stops
 * at the first node that exceeds the limit for its kind or for the whole path.
 */
#include "binder/markdown_nesting.h"

#include <string_view>
#include <vector>

#include "binder/cmark_nodes.h"

namespace {

// The values index `counts` in FindNestingFault, so a new kind needs a larger array there.
enum class Kind { kList, kQuote, kInline, kOther };

Kind KindOf(cmark_node* node) {
  switch (cmark_node_get_type(node)) {
    case CMARK_NODE_LIST:
      return Kind::kList;
    case CMARK_NODE_BLOCK_QUOTE:
      return Kind::kQuote;
    case CMARK_NODE_EMPH:
    case CMARK_NODE_STRONG:
    case CMARK_NODE_LINK:
    case CMARK_NODE_IMAGE:
      return Kind::kInline;
    default:
      break;
  }
  // The extension's node type is assigned when it registers, so it cannot be a case label and is
  // told by its name.
  const char* type = cmark_node_get_type_string(node);
  return type != nullptr && std::string_view(type) == "strikethrough" ? Kind::kInline
                                                                      : Kind::kOther;
}

const char* WhatNests(Kind kind) {
  switch (kind) {
    case Kind::kList:
      return "lists inside lists";
    case Kind::kQuote:
      return "quotes inside quotes";
    case Kind::kInline:
      return "emphasis, strikethrough or links inside each other";
    case Kind::kOther:
      break;
  }
  return "quotes, lists, emphasis or links inside each other";
}

}  // namespace

// The nodes from the document down to the one entered are kept as a path:
// entering a node drops what lies below its parent, so each node is looked
// at once, whatever the depth.
NestingFault FindNestingFault(cmark_node* document) {
  struct Open {
    cmark_node* node;
    Kind kind;
  };
  std::vector<Open> path;
  unsigned counts[4] = {};
  NestingFault fault;
  CmarkIter iter(cmark_iter_new(document));
  for (cmark_event_type event;
       fault.node == nullptr && (event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE;) {
    if (event != CMARK_EVENT_ENTER) continue;
    cmark_node* node = cmark_iter_get_node(iter.get());
    cmark_node* parent = cmark_node_parent(node);
    // cmark sends no exit event for leaves, so the path is cut back by parent instead.
    while (!path.empty() && path.back().node != parent) {
      --counts[static_cast<int>(path.back().kind)];
      path.pop_back();
    }
    Kind kind = KindOf(node);
    path.push_back({node, kind});
    unsigned& count = counts[static_cast<int>(kind)];
    ++count;
    // Emphasis, strong, links, images and strikethrough share one count: 60 emphases around 41
    // strongs make 101 and are refused.
    if (kind != Kind::kOther && count > markdown_nesting::kMaxLevels) {
      fault = {node, std::string("more than ") + std::to_string(markdown_nesting::kMaxLevels) +
                         " levels deep here (" + WhatNests(kind) + ")"};
    } else if (path.size() > markdown_nesting::kMaxDepth) {
      fault = {node, "more than " + std::to_string(markdown_nesting::kMaxDepth) +
                         " levels deep here (" + WhatNests(Kind::kOther) + ")"};
    }
  }
  return fault;
}
