// A tag's name is read from its text; its attributes (the address of an
// <a>, the alternative text of an <img>, with their character references)
// from the HTML parser.
#include "binder/html_inline_tags.h"

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "binder/cmark_nodes.h"
#include "binder/html_blocks.h"
#include "binder/html_elements.h"
#include "binder/html_fragment.h"
#include "binder/html_nodes.h"

namespace {

struct InlineTag {
  enum class Kind { kStart, kEnd, kOther } kind = Kind::kOther;  // other: a comment, a declaration
  GumboTag tag = GUMBO_TAG_UNKNOWN;
  std::string name;
  bool selfClosing = false;
};

InlineTag ReadTag(std::string_view literal) {
  InlineTag t;
  if (literal.size() < 3 || literal[0] != '<') return t;
  bool end = literal[1] == '/';
  size_t at = end ? 2 : 1;
  size_t nameEnd = at;
  while (nameEnd < literal.size() &&
         (std::isalnum(static_cast<unsigned char>(literal[nameEnd])) != 0 ||
          literal[nameEnd] == '-')) {
    ++nameEnd;
  }
  if (nameEnd == at) return t;
  t.kind = end ? InlineTag::Kind::kEnd : InlineTag::Kind::kStart;
  t.name = std::string(literal.substr(at, nameEnd - at));
  for (char& c : t.name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  t.tag = TagNamed(t.name);
  t.selfClosing = literal.size() >= 2 && literal.substr(literal.size() - 2) == "/>";
  return t;
}

// The value of attribute `name` of the start tag `literal`, as the HTML
// parser reads it; empty when it has none.
std::string AttributeOfTag(std::string_view literal, const char* name) {
  ParsedHtml parsed = ParseHtmlFragment(literal);
  const GumboVector& children = parsed->root->v.element.children;
  for (unsigned i = 0; i < children.length; ++i) {
    auto* child = static_cast<GumboNode*>(children.data[i]);
    if (child->type != GUMBO_NODE_ELEMENT) continue;
    const GumboAttribute* a = gumbo_get_attribute(&child->v.element.attributes, name);
    return a != nullptr ? a->value : "";
  }
  return "";
}

bool IsLineBreak(cmark_node* node) {
  const char* literal = cmark_node_get_literal(node);
  InlineTag t = ReadTag(literal != nullptr ? literal : "");
  return t.kind == InlineTag::Kind::kStart && t.tag == GUMBO_TAG_BR;
}

enum class Closing { kKeep, kCode, kLink, kHidden, kLeftOut };

struct OpenElement {
  GumboTag tag;
  std::string name;
  cmark_node* wrapper;
  Closing closing;
  SourcePlace place;  // byte place
};

class InlineTagReader {
 public:
  InlineTagReader(const MarkdownLines& lines, Diagnostics& diagnostics)
      : lines_(lines), diagnostics_(diagnostics) {}

  void Read(cmark_node* parent) {
    cmark_node* next = nullptr;
    for (cmark_node* node = cmark_node_first_child(parent); node != nullptr; node = next) {
      next = cmark_node_next(node);
      // A <br> stays as it is, the one tag a table cell may hold, and the
      // text renderer reads it as a line break.
      if (cmark_node_get_type(node) != CMARK_NODE_HTML_INLINE || IsLineBreak(node)) {
        if (!open_.empty()) {
          cmark_node_unlink(node);
          AppendOrFree(open_.back().wrapper, node);
        }
        continue;
      }
      Tag(node);
    }
    while (!open_.empty()) Close();
  }

 private:
  void Tag(cmark_node* node) {
    const char* literal = cmark_node_get_literal(node);
    std::string_view text = literal != nullptr ? literal : "";
    InlineTag t = ReadTag(text);
    SourcePlace place = BytePlaceOf(node).value_or(SourcePlace{});
    if (t.kind == InlineTag::Kind::kEnd) {
      size_t match = open_.size();
      while (match > 0 && open_[match - 1].name != t.name) --match;
      if (match > 0) {
        while (open_.size() >= match) Close();
      } else if (RoleOf(t.tag) == HtmlRole::kBlock) {
        Put(node, NewPlacedNode(CMARK_NODE_SOFTBREAK, place));
      }
    } else if (t.kind == InlineTag::Kind::kStart) {
      Start(node, t, text, place);
    }
    DeleteNode(node);
  }

  void Start(cmark_node* node, const InlineTag& t, std::string_view text, SourcePlace place) {
    if (t.tag == GUMBO_TAG_IMG) {
      std::string alt = AttributeOfTag(text, "alt");
      if (WordsIn(alt) == 0) return;
      cmark_node* image = NewPlacedNode(CMARK_NODE_IMAGE, place);
      cmark_node_set_url(image, AttributeOfTag(text, "src").c_str());
      AppendOrFree(image, NewTextNode(alt, place));
      Put(node, image);
      return;
    }
    if (t.tag == GUMBO_TAG_UNKNOWN && t.name.find('-') == std::string::npos) {
      // Most often a placeholder in prose (`run <command>`), which a
      // browser hides as well; a custom element's name has a hyphen.
      diagnostics_.Warning(lines_.Place(place.line, place.column),
                           "<" + t.name +
                               "> is read as an HTML tag, which shows nothing; write \\<" + t.name +
                               "> or `<" + t.name + ">` to show it");
    }
    if (IsVoidElement(t.tag) || t.selfClosing) return;
    HtmlRole role = RoleOf(t.tag);
    cmark_node* wrapper = nullptr;
    Closing closing = Closing::kKeep;
    if (role == HtmlRole::kHidden || role == HtmlRole::kLeftOut) {
      wrapper = NewPlacedNode(CMARK_NODE_CUSTOM_INLINE, place);
      closing = role == HtmlRole::kHidden ? Closing::kHidden : Closing::kLeftOut;
    } else if (role == HtmlRole::kBlock) {
      // A block element inside a paragraph: its text is set off by blanks.
      Put(node, NewPlacedNode(CMARK_NODE_SOFTBREAK, place));
      return;
    } else {
      const HtmlEmphasis emphasis = EmphasisOf(t.tag);
      wrapper = NewEmphasisNode(emphasis, place);
      if (emphasis == HtmlEmphasis::kCode) closing = Closing::kCode;
      if (emphasis == HtmlEmphasis::kNone && t.tag == GUMBO_TAG_A) {
        std::string href = AttributeOfTag(text, "href");
        if (href.empty()) return;  // an anchor to link to: nothing to show
        wrapper = NewPlacedNode(CMARK_NODE_LINK, place);
        cmark_node_set_url(wrapper, href.c_str());
        closing = Closing::kLink;
      }
    }
    // Elements without a meaning of their own (<span>, <sup>) show their text.
    if (wrapper == nullptr || !Put(node, wrapper)) return;
    open_.push_back({t.tag, t.name, wrapper, closing, place});
  }

  // Puts a made node where `at` stands: inside the innermost open element,
  // or in front of it.
  bool Put(cmark_node* at, cmark_node* made) {
    cmark_node* inside = open_.empty() ? nullptr : open_.back().wrapper;
    SetOffPicture(inside != nullptr ? cmark_node_last_child(inside) : cmark_node_previous(at),
                  made);
    if (inside != nullptr) return AppendOrFree(inside, made);
    if (cmark_node_insert_before(at, made) != 0) return true;
    cmark_node_free(made);
    return false;
  }

  void Close() {
    OpenElement e = open_.back();
    open_.pop_back();
    switch (e.closing) {
      case Closing::kKeep:
        return;
      case Closing::kCode:
        return MakeCodeSpan(e.wrapper);
      case Closing::kLink:
        if (!ShowsSomething(e.wrapper)) Unwrap(e.wrapper);
        return;
      case Closing::kHidden:
        return DeleteNode(e.wrapper);
      case Closing::kLeftOut: {
        std::string text;
        AppendPlainText(e.wrapper, text);
        WarnLeftOut(e.name.c_str(), WordsIn(text), e.place, lines_, diagnostics_);
        return DeleteNode(e.wrapper);
      }
    }
  }

  const MarkdownLines& lines_;
  Diagnostics& diagnostics_;
  std::vector<OpenElement> open_;
};

}  // namespace

void ReadInlineTags(cmark_node* parent, const MarkdownLines& lines, Diagnostics& diagnostics) {
  InlineTagReader(lines, diagnostics).Read(parent);
}
