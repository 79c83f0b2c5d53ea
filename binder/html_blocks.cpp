// Blocks are built into a container as the elements come; inline content
// (text and inline elements) goes into the paragraph that is open there,
// made when its first text comes and closed at the next block element.
// Structures left empty (a list item or a table cell whose text follows in
// Markdown, after the HTML block) are dropped, so that only text is shown.
#include "binder/html_blocks.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "binder/cmark_nodes.h"
#include "binder/html_elements.h"
#include "binder/html_nodes.h"
#include "binder/html_table_nodes.h"

namespace {

const char* AttributeOf(GumboNode* element, const char* name) {
  const GumboAttribute* attribute = gumbo_get_attribute(&element->v.element.attributes, name);
  return attribute != nullptr ? attribute->value : nullptr;
}

std::string_view TagNameOf(GumboNode* element) {
  if (element->v.element.tag != GUMBO_TAG_UNKNOWN) {
    return gumbo_normalized_tagname(element->v.element.tag);
  }
  GumboStringPiece original = element->v.element.original_tag;
  gumbo_tag_from_original_text(&original);
  return {original.data, original.length};
}

bool IsElement(GumboNode* node) {
  return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE;
}

bool IsText(GumboNode* node) {
  return node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE ||
         node->type == GUMBO_NODE_CDATA;
}

HtmlRole RoleOfElement(GumboNode* element) {
  if (element->v.element.tag_namespace != GUMBO_NAMESPACE_HTML) return HtmlRole::kLeftOut;
  return RoleOf(element->v.element.tag);
}

// The text of a node as a browser lays it out in a <pre>: its characters,
// <br> as a line end, hidden elements left out.
void AppendHtmlText(GumboNode* node, std::string& out) {
  if (IsText(node)) {
    out += node->v.text.text;
    return;
  }
  if (!IsElement(node)) return;
  if (node->v.element.tag == GUMBO_TAG_BR) out += '\n';
  if (RoleOfElement(node) == HtmlRole::kHidden) return;
  const GumboVector& children = node->v.element.children;
  for (unsigned i = 0; i < children.length; ++i) {
    AppendHtmlText(static_cast<GumboNode*>(children.data[i]), out);
  }
}

class HtmlBlockBuilder {
 public:
  HtmlBlockBuilder(const HtmlOrigin& origin, Diagnostics& diagnostics)
      : origin_(origin), diagnostics_(diagnostics) {}

  // Where inline content goes: the open paragraph of a container.
  struct Flow {
    cmark_node* container;
    bool bold = false;  // paragraphs in strong emphasis (a <summary>)
    cmark_node* paragraph = nullptr;
    cmark_node* target = nullptr;     // inside the paragraph
    cmark_node* strayList = nullptr;  // list items outside a list go here
  };

  void Blocks(GumboNode* parent, Flow& flow) {
    const GumboVector& children = parent->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
      auto* child = static_cast<GumboNode*>(children.data[i]);
      if (IsText(child)) {
        if (flow.paragraph == nullptr && child->type == GUMBO_NODE_WHITESPACE) continue;
        flow.strayList = nullptr;
        TextNodes(child, Target(flow, child));
        continue;
      }
      if (!IsElement(child)) continue;  // comments, documents
      switch (RoleOfElement(child)) {
        case HtmlRole::kHidden:
          break;
        case HtmlRole::kLeftOut:
          LeftOut(child);
          break;
        case HtmlRole::kInline:
          flow.strayList = nullptr;
          if (HoldsBlocks(child)) {
            Blocks(child, flow);
          } else {
            Inline(child, Target(flow, child));
          }
          break;
        case HtmlRole::kBlock:
          EndParagraph(flow);
          Block(child, flow);
          EndParagraph(flow);
          break;
      }
    }
  }

  void EndParagraph(Flow& flow) {
    if (flow.paragraph != nullptr && !ShowsSomething(flow.paragraph)) DeleteNode(flow.paragraph);
    flow.paragraph = flow.target = nullptr;
  }

 private:
  SourcePlace PlaceOfNode(GumboNode* node) const {
    size_t offset = IsText(node) ? node->v.text.start_pos.offset : node->v.element.start_pos.offset;
    return PlaceInSource(origin_, offset);
  }

  cmark_node* Target(Flow& flow, GumboNode* at) {
    if (flow.paragraph == nullptr) {
      flow.paragraph = NewPlacedNode(CMARK_NODE_PARAGRAPH, PlaceOfNode(at));
      flow.target = flow.paragraph;
      AppendOrFree(flow.container, flow.paragraph);
      if (flow.bold) {
        flow.target = NewPlacedNode(CMARK_NODE_STRONG, PlaceOfNode(at));
        AppendOrFree(flow.paragraph, flow.target);
      }
    }
    return flow.target;
  }

  // Appends the made block to the container when it shows anything.
  void Keep(Flow& flow, cmark_node* block) {
    if (ShowsSomething(block)) {
      AppendOrFree(flow.container, block);
    } else {
      cmark_node_free(block);
    }
  }

  void Block(GumboNode* element, Flow& flow) {
    GumboTag tag = element->v.element.tag;
    SourcePlace place = PlaceOfNode(element);
    switch (tag) {
      case GUMBO_TAG_H1:
      case GUMBO_TAG_H2:
      case GUMBO_TAG_H3:
      case GUMBO_TAG_H4:
      case GUMBO_TAG_H5:
      case GUMBO_TAG_H6: {
        cmark_node* heading = NewPlacedNode(CMARK_NODE_HEADING, place);
        cmark_node_set_heading_level(heading, 1 + static_cast<int>(tag - GUMBO_TAG_H1));
        Inlines(element, heading);
        return Keep(flow, heading);
      }
      case GUMBO_TAG_PRE:
      case GUMBO_TAG_LISTING:
      case GUMBO_TAG_XMP:
      case GUMBO_TAG_PLAINTEXT:
        return CodeBlock(element, flow);
      case GUMBO_TAG_UL:
      case GUMBO_TAG_OL:
      case GUMBO_TAG_MENU:
      case GUMBO_TAG_DIR:
        return List(element, flow);
      case GUMBO_TAG_LI:
        return StrayItem(element, flow);
      case GUMBO_TAG_BLOCKQUOTE: {
        cmark_node* quote = NewPlacedNode(CMARK_NODE_BLOCK_QUOTE, place);
        Flow inside{quote};
        Blocks(element, inside);
        EndParagraph(inside);
        return Keep(flow, quote);
      }
      case GUMBO_TAG_HR:
        return Keep(flow, NewPlacedNode(CMARK_NODE_THEMATIC_BREAK, place));
      case GUMBO_TAG_TABLE:
        return Table(element, flow);
      case GUMBO_TAG_SUMMARY: {
        Flow summary{flow.container, true};
        Blocks(element, summary);
        EndParagraph(summary);
        return;
      }
      default:  // <p>, <div> and the other plain blocks
        flow.strayList = nullptr;
        return Blocks(element, flow);
    }
  }

  void CodeBlock(GumboNode* element, Flow& flow) {
    std::string text;
    AppendHtmlText(element, text);
    // A last line of blanks is the indent of the end tag.
    size_t lastLine = text.rfind('\n') + 1;  // 0 without a line end
    if (text.find_first_not_of(" \t", lastLine) == std::string::npos) text.resize(lastLine);
    if (text.find_first_not_of(" \t\n") == std::string::npos) return;
    if (text.back() != '\n') text += '\n';
    // The code starts where its first text does, after the line end the
    // parser drops behind the start tag.
    size_t offset = element->v.element.start_pos.offset + element->v.element.original_tag.length;
    std::string_view html = origin_.html;
    if (offset < html.size() && html[offset] == '\r') ++offset;
    if (offset < html.size() && html[offset] == '\n') ++offset;
    cmark_node* code = NewPlacedNode(CMARK_NODE_CODE_BLOCK, PlaceInSource(origin_, offset));
    cmark_node_set_literal(code, text.c_str());
    AppendOrFree(flow.container, code);
  }

  static int ListStart(GumboNode* element) {
    const char* start = AttributeOf(element, "start");
    int number = 1;
    if (start == nullptr) return number;
    std::string_view digits(start);
    std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // As Markdown's list numbers: at most nine digits.
    return std::clamp(number, 0, 999'999'999);
  }

  cmark_node* NewList(bool ordered, int start, SourcePlace place) {
    cmark_node* list = NewPlacedNode(CMARK_NODE_LIST, place);
    cmark_node_set_list_type(list, ordered ? CMARK_ORDERED_LIST : CMARK_BULLET_LIST);
    cmark_node_set_list_delim(list, CMARK_PERIOD_DELIM);
    cmark_node_set_list_start(list, start);
    cmark_node_set_list_tight(list, 1);
    return list;
  }

  // An item of `list` made of the element's content.
  void Item(GumboNode* element, cmark_node* list) {
    cmark_node* item = NewPlacedNode(CMARK_NODE_ITEM, PlaceOfNode(element));
    Flow inside{item};
    if (IsText(element)) {
      TextNodes(element, Target(inside, element));
    } else if (RoleOfElement(element) == HtmlRole::kInline) {
      Inline(element, Target(inside, element));
    } else if (element->v.element.tag == GUMBO_TAG_LI) {
      Blocks(element, inside);
    } else {
      Block(element, inside);
    }
    EndParagraph(inside);
    if (ShowsSomething(item)) {
      AppendOrFree(list, item);
    } else {
      cmark_node_free(item);
    }
  }

  void List(GumboNode* element, Flow& flow) {
    cmark_node* list =
        NewList(element->v.element.tag == GUMBO_TAG_OL, ListStart(element), PlaceOfNode(element));
    const GumboVector& children = element->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
      auto* child = static_cast<GumboNode*>(children.data[i]);
      if (child->type == GUMBO_NODE_WHITESPACE || !(IsText(child) || IsElement(child))) continue;
      if (IsElement(child) && RoleOfElement(child) == HtmlRole::kHidden) continue;
      if (IsElement(child) && RoleOfElement(child) == HtmlRole::kLeftOut) {
        LeftOut(child);
        continue;
      }
      Item(child, list);
    }
    Keep(flow, list);
  }

  // An item outside any list (the list's start tag stood in an HTML block
  // before): a bullet list of its own, shared with the items that follow.
  void StrayItem(GumboNode* element, Flow& flow) {
    if (flow.strayList == nullptr) {
      flow.strayList = NewList(false, 1, PlaceOfNode(element));
      AppendOrFree(flow.container, flow.strayList);
    }
    cmark_node* list = flow.strayList;
    Item(element, list);
    if (cmark_node_first_child(list) == nullptr) {
      DeleteNode(list);
      flow.strayList = nullptr;
    }
  }

  static HtmlCellAlign AlignOf(GumboNode* cell) {
    std::string align;
    if (const char* a = AttributeOf(cell, "align")) align = a;
    if (const char* style = AttributeOf(cell, "style")) {
      std::string_view s(style);
      size_t at = s.find("text-align");
      if (at != std::string_view::npos) {
        size_t colon = s.find(':', at);
        if (colon != std::string_view::npos) {
          size_t from = s.find_first_not_of(' ', colon + 1);
          align = std::string(s.substr(from == std::string_view::npos ? s.size() : from, 6));
        }
      }
    }
    std::transform(align.begin(), align.end(), align.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (align.rfind("center", 0) == 0) return HtmlCellAlign::kCenter;
    if (align.rfind("right", 0) == 0) return HtmlCellAlign::kRight;
    if (align.rfind("left", 0) == 0) return HtmlCellAlign::kLeft;
    return HtmlCellAlign::kNone;
  }

  struct Rows : HtmlTableRows {
    bool allHeaderCells = true;  // the first row is all <th>
  };

  void Row(GumboNode* tr, Rows& rows) {
    std::vector<HtmlTableCell>& row = rows.cells.emplace_back();
    const GumboVector& children = tr->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
      auto* cell = static_cast<GumboNode*>(children.data[i]);
      if (!IsElement(cell)) continue;
      GumboTag tag = cell->v.element.tag;
      if (tag != GUMBO_TAG_TD && tag != GUMBO_TAG_TH) continue;
      if (rows.cells.size() == 1 && tag != GUMBO_TAG_TH) rows.allHeaderCells = false;
      cmark_node* content = NewPlacedNode(CMARK_NODE_PARAGRAPH, PlaceOfNode(cell));
      Inlines(cell, content);
      row.push_back({content, AlignOf(cell)});
      // A cell spanning columns leaves the ones it covers empty.
      const char* span = AttributeOf(cell, "colspan");
      unsigned extra = 0;
      if (span != nullptr) {
        std::from_chars(span, span + std::char_traits<char>::length(span), extra);
        extra = std::min(extra, 100u);
      }
      for (unsigned e = 1; e < extra; ++e) row.push_back({});
    }
  }

  void CollectRows(GumboNode* parent, Rows& rows, Flow& flow) {
    const GumboVector& children = parent->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
      auto* child = static_cast<GumboNode*>(children.data[i]);
      if (!IsElement(child)) continue;
      switch (child->v.element.tag) {
        case GUMBO_TAG_TR:
          Row(child, rows);
          break;
        case GUMBO_TAG_THEAD: {
          // The rows of a head that opens the table are its header.
          bool opens = rows.cells.empty();
          CollectRows(child, rows, flow);
          if (opens) rows.headerRows = rows.cells.size();
          break;
        }
        case GUMBO_TAG_TBODY:
        case GUMBO_TAG_TFOOT:
          CollectRows(child, rows, flow);
          break;
        case GUMBO_TAG_CAPTION:
          Blocks(child, flow);
          EndParagraph(flow);
          break;
        default:
          if (RoleOfElement(child) == HtmlRole::kLeftOut) LeftOut(child);
          break;
      }
    }
  }

  void Table(GumboNode* element, Flow& flow) {
    Rows rows;
    CollectRows(element, rows, flow);
    if (rows.headerRows == 0 && rows.allHeaderCells) rows.headerRows = 1;
    if (cmark_node* table = MakeTableNode(rows, PlaceOfNode(element))) {
      AppendOrFree(flow.container, table);
    }
  }

  // True when an inline element holds a block element (an <a> around a
  // heading): it is then read as the blocks it holds.
  static bool HoldsBlocks(GumboNode* element) {
    const GumboVector& children = element->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
      auto* child = static_cast<GumboNode*>(children.data[i]);
      if (!IsElement(child)) continue;
      HtmlRole role = RoleOfElement(child);
      if (role == HtmlRole::kBlock) return true;
      if (role == HtmlRole::kInline && HoldsBlocks(child)) return true;
    }
    return false;
  }

  // The content of an element as inline nodes of `target`; blocks inside
  // it are set off by line breaks.
  void Inlines(GumboNode* element, cmark_node* target) {
    const GumboVector& children = element->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
      auto* child = static_cast<GumboNode*>(children.data[i]);
      if (IsText(child)) {
        TextNodes(child, target);
      } else if (IsElement(child)) {
        Inline(child, target);
      }
    }
  }

  void Inline(GumboNode* element, cmark_node* target) {
    SourcePlace place = PlaceOfNode(element);
    GumboTag tag = element->v.element.tag;
    switch (RoleOfElement(element)) {
      case HtmlRole::kHidden:
        return;
      case HtmlRole::kLeftOut:
        return LeftOut(element);
      case HtmlRole::kBlock:
        // Inside a heading or a table cell: its text on a line of its own.
        if (cmark_node_first_child(target) != nullptr) {
          AppendOrFree(target, NewPlacedNode(CMARK_NODE_LINEBREAK, place));
        }
        Inlines(element, target);
        return;
      case HtmlRole::kInline:
        break;
    }
    if (tag == GUMBO_TAG_BR) {
      AppendOrFree(target, NewPlacedNode(CMARK_NODE_LINEBREAK, place));
      return;
    }
    if (tag == GUMBO_TAG_IMG) return Image(element, target, place);
    cmark_node* wrapper = NewEmphasisNode(EmphasisOf(tag), place);
    if (wrapper == nullptr && tag == GUMBO_TAG_A && AttributeOf(element, "href") != nullptr) {
      wrapper = NewPlacedNode(CMARK_NODE_LINK, place);
      cmark_node_set_url(wrapper, AttributeOf(element, "href"));
    }
    if (wrapper != nullptr) SetOffPicture(cmark_node_last_child(target), wrapper);
    if (wrapper == nullptr || !AppendOrFree(target, wrapper)) return Inlines(element, target);
    Inlines(element, wrapper);
    if (EmphasisOf(tag) == HtmlEmphasis::kCode) {
      MakeCodeSpan(wrapper);
    } else if (!ShowsSomething(wrapper)) {
      DeleteNode(wrapper);
    }
  }

  void Image(GumboNode* element, cmark_node* target, SourcePlace place) {
    const char* alt = AttributeOf(element, "alt");
    if (alt == nullptr || WordsIn(alt) == 0) return;
    cmark_node* image = NewPlacedNode(CMARK_NODE_IMAGE, place);
    const char* source = AttributeOf(element, "src");
    cmark_node_set_url(image, source != nullptr ? source : "");
    // The alternative text stands in the tag, after its name.
    AppendOrFree(image, NewTextNode(alt, place));
    SetOffPicture(cmark_node_last_child(target), image);
    AppendOrFree(target, image);
  }

  // Text, a node a line: each line of the source its own text node, so
  // that each knows its line.
  void TextNodes(GumboNode* text, cmark_node* target) {
    std::string_view decoded = text->v.text.text;
    std::string_view original(text->v.text.original_text.data, text->v.text.original_text.length);
    size_t offset = text->v.text.start_pos.offset;
    size_t originalAt = 0;
    bool first = true;
    while (true) {
      size_t end = std::min(decoded.find('\n'), decoded.size());
      if (!first)
        AppendOrFree(target, NewPlacedNode(CMARK_NODE_SOFTBREAK, PlaceInSource(origin_, offset)));
      if (end > 0) {
        AppendOrFree(target, NewTextNode(decoded.substr(0, end), PlaceInSource(origin_, offset)));
      }
      if (end == decoded.size()) break;
      decoded.remove_prefix(end + 1);
      // The next line of the source, where the original has one.
      size_t next = original.find('\n', originalAt);
      if (next != std::string_view::npos) {
        originalAt = next + 1;
        offset = text->v.text.start_pos.offset + originalAt;
      }
      first = false;
    }
  }

  void LeftOut(GumboNode* element) {
    std::string text;
    AppendHtmlText(element, text);
    WarnLeftOut(std::string(TagNameOf(element)).c_str(), WordsIn(text), PlaceOfNode(element),
                *origin_.lines, diagnostics_);
  }

  const HtmlOrigin& origin_;
  Diagnostics& diagnostics_;
};

}  // namespace

void InsertHtmlBlocks(GumboNode* root, const HtmlOrigin& origin, cmark_node* before,
                      Diagnostics& diagnostics) {
  CmarkDocument holder(cmark_node_new(CMARK_NODE_DOCUMENT));
  HtmlBlockBuilder builder(origin, diagnostics);
  HtmlBlockBuilder::Flow flow{holder.get()};
  builder.Blocks(root, flow);
  builder.EndParagraph(flow);
  while (cmark_node* block = cmark_node_first_child(holder.get())) {
    cmark_node_unlink(block);
    if (cmark_node_insert_before(before, block) == 0) cmark_node_free(block);
  }
}

void WarnLeftOut(const char* tagName, unsigned words, SourcePlace place, const MarkdownLines& lines,
                 Diagnostics& diagnostics) {
  if (words == 0) return;
  diagnostics.Warning(lines.Place(place.line, place.column),
                      std::string("the HTML <") + tagName + "> is left out of the book, and the " +
                          std::to_string(words) + (words == 1 ? " word" : " words") + " in it");
}
