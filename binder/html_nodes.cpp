// A made node's place is its user data, freed with the node.
#include "binder/html_nodes.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>

#include <algorithm>
#include <string>

namespace {

// Makes the cmark nodes that stand for HTML elements, and moves, measures and removes them. A made
// node carries a heap-allocated SourcePlace as user data, which this function frees with the node;
// BytePlaceOf prefers it to the parser's own position. An open element gathers its content under a
// wrapper node, which is later kept, unwrapped, deleted or turned into a code span. Where cmark
// refuses an insertion, the node is freed at once, so nothing is left without an owner.
void FreePlace(cmark_mem*, void* place) {
  delete static_cast<SourcePlace*>(place);
}

// Only these four ASCII characters count as blank, so a no-break space counts as a character.
bool HasCharacter(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") != std::string_view::npos;
}

}  // namespace

// The caller owns the node until it is linked into a tree.
cmark_node* NewPlacedNode(cmark_node_type type, SourcePlace place) {
  cmark_node* node = cmark_node_new(type);
  cmark_node_set_user_data(node, new SourcePlace(place));
  cmark_node_set_user_data_free_func(node, FreePlace);
  return node;
}

cmark_node* NewTextNode(std::string_view text, SourcePlace place) {
  cmark_node* node = NewPlacedNode(CMARK_NODE_TEXT, place);
  cmark_node_set_literal(node, std::string(text).c_str());
  return node;
}

// The cast holds only while nothing else stores user data of another type in these nodes.
std::optional<SourcePlace> MadeNodePlace(cmark_node* node) {
  // Only made nodes have user data.
  const void* place = cmark_node_get_user_data(node);
  if (place == nullptr) return std::nullopt;
  return *static_cast<const SourcePlace*>(place);
}

std::optional<SourcePlace> BytePlaceOf(cmark_node* node) {
  if (auto made = MadeNodePlace(node)) return made;
  int line = cmark_node_get_start_line(node);
  if (line <= 0) return std::nullopt;
  // Columns count from 1, so a column of 0 is raised to 1.
  return SourcePlace{static_cast<unsigned>(line),
                     static_cast<unsigned>(std::max(cmark_node_get_start_column(node), 1))};
}

// The whole subtree goes, with the places of its made nodes; pointers to anything below are dead
// afterwards.
void DeleteNode(cmark_node* node) {
  cmark_node_unlink(node);
  cmark_node_free(node);
}

// Each first child goes directly in front of the node, so the order is kept: with children a and
// b, a lands first and b then lands between a and the node.
void Unwrap(cmark_node* node) {
  while (cmark_node* child = cmark_node_first_child(node)) {
    cmark_node_unlink(child);
    if (cmark_node_insert_before(node, child) == 0) cmark_node_free(child);
  }
  DeleteNode(node);
}

// Both walk the tree with the parser's iterator, which needs no stack
// however deep Markdown nests inside an HTML element.
bool ShowsSomething(cmark_node* node) {
  CmarkIter iter(cmark_iter_new(node));
  bool shows = false;
  // Testing `shows` first ends the walk at the first find, before a later node can overwrite it.
  for (cmark_event_type event;
       !shows && (event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE;) {
    if (event != CMARK_EVENT_ENTER) continue;
    cmark_node* at = cmark_iter_get_node(iter.get());
    cmark_node_type type = cmark_node_get_type(at);
    const char* literal = cmark_node_get_literal(at);
    // An image counts only through its alternative text, which is a text node below it.
    shows =
        type == CMARK_NODE_THEMATIC_BREAK ||
        ((type == CMARK_NODE_TEXT || type == CMARK_NODE_CODE || type == CMARK_NODE_CODE_BLOCK) &&
         literal != nullptr && HasCharacter(literal));
  }
  return shows;
}

// Adds to `out` without clearing it.
void AppendPlainText(cmark_node* node, std::string& out) {
  CmarkIter iter(cmark_iter_new(node));
  for (cmark_event_type event; (event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE;) {
    if (event != CMARK_EVENT_ENTER) continue;
    cmark_node* at = cmark_iter_get_node(iter.get());
    cmark_node_type type = cmark_node_get_type(at);
    if (type == CMARK_NODE_TEXT || type == CMARK_NODE_CODE || type == CMARK_NODE_CODE_BLOCK) {
      if (const char* literal = cmark_node_get_literal(at)) out += literal;
    } else if (type == CMARK_NODE_SOFTBREAK || type == CMARK_NODE_LINEBREAK) {
      // Without the blank, words on either side of a break would run together and count as one.
      out += ' ';
    }
  }
}

// An existing place is overwritten where it lies, since replacing the pointer would leak it.
void SetMadePlace(cmark_node* node, SourcePlace place) {
  if (auto* old = static_cast<SourcePlace*>(cmark_node_get_user_data(node))) {
    *old = place;
    return;
  }
  cmark_node_set_user_data(node, new SourcePlace(place));
  cmark_node_set_user_data_free_func(node, FreePlace);
}

// After false the child no longer exists, so a caller must not keep its pointer.
bool AppendOrFree(cmark_node* parent, cmark_node* child) {
  if (cmark_node_append_child(parent, child) != 0) return true;
  cmark_node_free(child);
  return false;
}

// A code node holds one literal and no children, so emphasis inside is flattened: the text "a "
// followed by a strong "b" gives the code "a b". Anything else, such as a link or image, would be
// lost that way, so the wrapper is dissolved and its children stay.
void MakeCodeSpan(cmark_node* wrapper) {
  bool onlyText = true;
  CmarkIter iter(cmark_iter_new(wrapper));
  for (cmark_event_type event; (event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE;) {
    cmark_node* at = cmark_iter_get_node(iter.get());
    // The walk also enters the wrapper itself, a custom inline that would fall to the default
    // case.
    if (event != CMARK_EVENT_ENTER || at == wrapper) continue;
    switch (cmark_node_get_type(at)) {
      case CMARK_NODE_TEXT:
      case CMARK_NODE_CODE:
      case CMARK_NODE_SOFTBREAK:
      case CMARK_NODE_EMPH:
      case CMARK_NODE_STRONG:
        break;
      default:
        onlyText = false;
    }
  }
  if (!onlyText || !ShowsSomething(wrapper)) return Unwrap(wrapper);
  std::string text;
  AppendPlainText(wrapper, text);
  SourcePlace place = BytePlaceOf(wrapper).value_or(SourcePlace{});
  cmark_node* first = cmark_node_first_child(wrapper);
  // The code takes the place of its content, where known, not that of the tag.
  if (auto inner = first != nullptr ? BytePlaceOf(first) : std::nullopt) place = *inner;
  cmark_node* code = NewPlacedNode(CMARK_NODE_CODE, place);
  cmark_node_set_literal(code, text.c_str());
  if (cmark_node_insert_before(wrapper, code) == 0) cmark_node_free(code);
  DeleteNode(wrapper);
}

// Counts the steps from blank to non-blank: " a  b" gives 2, however many blanks lie between.
unsigned WordsIn(std::string_view text) {
  unsigned words = 0;
  bool inWord = false;
  for (char c : text) {
    bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
    if (!blank && !inWord) ++words;
    inWord = !blank;
  }
  return words;
}

// Two neighbouring images or links get a blank text node between them. `made` need not be linked
// yet, as only its type and place are read, but `previous` must have a parent to take the blank.
void SetOffPicture(cmark_node* previous, cmark_node* made) {
  auto isPicture = [](cmark_node* node) {
    cmark_node_type type = cmark_node_get_type(node);
    return type == CMARK_NODE_IMAGE || type == CMARK_NODE_LINK;
  };
  if (previous == nullptr || !isPicture(previous) || !isPicture(made)) return;
  cmark_node* blank = NewTextNode(" ", BytePlaceOf(made).value_or(SourcePlace{}));
  if (cmark_node_insert_after(previous, blank) == 0) cmark_node_free(blank);
}

// The library exports the struck-text node type, but no installed header
// declares it.
extern "C" {
// A variable that the library sets when the extension is registered, not a constant.
extern cmark_node_type CMARK_NODE_STRIKETHROUGH;
}

// Returns null for kNone, which the caller must check.
cmark_node* NewEmphasisNode(HtmlEmphasis emphasis, SourcePlace place) {
  switch (emphasis) {
    case HtmlEmphasis::kStrong:
      return NewPlacedNode(CMARK_NODE_STRONG, place);
    case HtmlEmphasis::kEmphasis:
      return NewPlacedNode(CMARK_NODE_EMPH, place);
    case HtmlEmphasis::kCode:
      // A temporary holder, to be handed to MakeCodeSpan once its content is complete.
      return NewPlacedNode(CMARK_NODE_CUSTOM_INLINE, place);
    case HtmlEmphasis::kStruck: {
      // Registration must come first: both the node type and the lookup by name depend on it.
      cmark_gfm_core_extensions_ensure_registered();
      cmark_node* node = cmark_node_new_with_ext(CMARK_NODE_STRIKETHROUGH,
                                                 cmark_find_syntax_extension("strikethrough"));
      SetMadePlace(node, place);
      return node;
    }
    case HtmlEmphasis::kNone:
      break;
  }
  return nullptr;
}
