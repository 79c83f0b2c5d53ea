// A word is built up byte by byte: a code that follows a space belongs to the
// next word, one that follows a character to the word it ends, so that a
// word never starts or ends with a stray blank inside an emphasis.
#include "binder/markdown_inlines.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "binder/cmark_nodes.h"
#include "binder/html_nodes.h"
#include "binder/link_address.h"
#include "manuscript/text_codes.h"

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// <br>, <br/> or <br />, in any case: a line break (inside a table's cell
// the only way to write one).
bool IsLineBreakTag(std::string_view tag) {
  std::string lower;
  for (char c : tag) {
    if (c != ' ') lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return lower == "<br>" || lower == "<br/>";
}

// The text of a link as it reads, to tell whether its address says more.
void CollectText(cmark_node* node, std::string& out) {
  for (cmark_node* child = cmark_node_first_child(node); child != nullptr;
       child = cmark_node_next(child)) {
    cmark_node_type type = cmark_node_get_type(child);
    if (type == CMARK_NODE_TEXT || type == CMARK_NODE_CODE) {
      out += cmark_node_get_literal(child);
    } else {
      CollectText(child, out);
    }
  }
}

// The address shown after a link's text (see AddressToShow).
std::string ShownAddress(cmark_node* link) {
  const char* url = cmark_node_get_url(link);
  std::string text;
  CollectText(link, text);
  return AddressToShow(url == nullptr ? "" : url, text);
}

class InlineRenderer {
 public:
  InlineRenderer(MarkdownContext& context, SourcePlace place, bool addresses)
      : c_(context), place_(place), addresses_(addresses) {}

  void Children(cmark_node* node) {
    for (cmark_node* child = cmark_node_first_child(node); child != nullptr;
         child = cmark_node_next(child)) {
      Node(child);
    }
  }

  void Emphasized(EmphasisCodes codes, cmark_node* node, const std::string& literal = "") {
    if (depth_++ == 0) Code(codes.on);
    if (node != nullptr) Children(node);
    if (!literal.empty()) Text(literal, place_);
    if (--depth_ == 0) Code(codes.off);
  }

  std::vector<FillWord> Finish() {
    ShowPendingAddress();
    if (visible_) {
      words_.push_back(std::move(word_));
    } else if (!word_.bytes.empty()) {
      // Codes with no character after them close the last word.
      if (words_.empty()) {
        words_.push_back(std::move(word_));
      } else {
        LineBytes& last = words_.back().bytes;
        last.insert(last.end(), word_.bytes.begin(), word_.bytes.end());
      }
    }
    return std::move(words_);
  }

 private:
  void Node(cmark_node* node) {
    SourcePlace place = PlaceOf(node, c_, place_);
    const char* literal = cmark_node_get_literal(node);
    switch (cmark_node_get_type(node)) {
      case CMARK_NODE_TEXT:
        return Text(literal, place);
      case CMARK_NODE_SOFTBREAK:
        space_ = true;
        return;
      case CMARK_NODE_LINEBREAK:
        break_ = true;
        return;
      case CMARK_NODE_CODE:
        return WithPlace(place, [&] {
          Emphasized({code::kUnderlineOn, code::kUnderlineOff}, nullptr, literal);
        });
      case CMARK_NODE_EMPH:
        return WithPlace(place, [&] { Emphasized({code::kItalicOn, code::kItalicOff}, node); });
      case CMARK_NODE_STRONG:
        return WithPlace(place, [&] { Emphasized({code::kBoldOn, code::kBoldOff}, node); });
      case CMARK_NODE_LINK:
        return WithPlace(place, [&] { Link(node); });
      case CMARK_NODE_HTML_INLINE:
        // The other tags were read before, as the nodes they stand for.
        if (IsLineBreakTag(literal)) break_ = true;
        return;
      case CMARK_NODE_FOOTNOTE_REFERENCE:
        return FootnoteReference(literal);
      default:
        if (TypeIs(node, "strikethrough")) return WithPlace(place, [&] { Struck(node); });
        // Images show their alternative text; anything else its children.
        return WithPlace(place, [&] { Children(node); });
    }
  }

  // Struck text is set off by "[-" and "-]", as word-by-word comparisons
  // mark what was taken out: plain characters that read the same on the
  // screen, in files and in the pipe, and no emphasis, which would say the
  // opposite.
  void Struck(cmark_node* node) {
    Characters({'[', '-'});
    Children(node);
    Characters({'-', ']'});
  }

  // The note's mark right after the word it belongs to: "text[1]".
  void FootnoteReference(const char* number) {
    if (c_.footnotes == nullptr || number == nullptr) return;
    unsigned n = static_cast<unsigned>(std::strtoul(number, nullptr, 10));
    if (n == 0) return;
    FootnoteMarks& marks = *c_.footnotes;
    if (marks.shownAs.size() <= n) marks.shownAs.resize(n + 1, 0);
    if (marks.shownAs[n] == 0) {
      marks.shownAs[n] = ++marks.count;
      marks.pending.push_back(n);
    }
    std::string mark = FootnoteMark(marks.shownAs[n]);
    Characters(LineBytes(mark.begin(), mark.end()));
  }

  template <typename Body>
  void WithPlace(SourcePlace place, Body body) {
    SourcePlace outer = place_;
    place_ = place;
    body();
    place_ = outer;
  }

  void Link(cmark_node* link) {
    Children(link);
    if (addresses_) {
      pendingAddress_ = ShownAddress(link);
      addressPlace_ = place_;
    }
  }

  // A link's address goes after the whole word its text ends, so that
  // letters right after the link stay with it ("Buffers (https://...)").
  void ShowPendingAddress() {
    if (pendingAddress_.empty()) return;
    std::string address = "(" + std::move(pendingAddress_) + ")";
    pendingAddress_.clear();
    bool space = space_, lineBreak = break_;
    space_ = true;
    break_ = false;
    Characters(ConvertMarkdownText(address, addressPlace_, c_).bytes);
    space_ = space || lineBreak;
    break_ = lineBreak;
  }

  // Text, split at its blanks into words; each stretch between blanks is
  // converted on its own, at its own column.
  void Text(std::string_view text, SourcePlace place) {
    size_t at = 0;
    unsigned column = place.column;
    while (at < text.size()) {
      if (IsBlank(text[at])) {
        space_ = true;
        ++at, ++column;
        continue;
      }
      size_t end = at;
      while (end < text.size() && !IsBlank(text[end])) ++end;
      std::string_view stretch = text.substr(at, end - at);
      ConvertedText converted = ConvertMarkdownText(stretch, {place.line, column}, c_);
      Characters(converted.bytes);
      column += CharactersIn(stretch);
      at = end;
    }
  }

  // A word ends at a blank, but only once it has a character in it.
  void EndWordAtBlank() {
    if (visible_ && (space_ || break_)) {
      words_.push_back(std::move(word_));
      word_ = {};
      visible_ = false;
    }
  }

  void Code(uint8_t byte) {
    EndWordAtBlank();
    word_.bytes.push_back(byte);
  }

  void Characters(const LineBytes& bytes) {
    if (bytes.empty()) return;
    if (space_ || break_) ShowPendingAddress();
    EndWordAtBlank();
    if (!visible_) {
      word_.spaceBefore = space_ || break_ ? 1 : 0;
      word_.breakBefore = break_;
      space_ = break_ = false;
      visible_ = true;
    }
    word_.bytes.insert(word_.bytes.end(), bytes.begin(), bytes.end());
  }

  MarkdownContext& c_;
  SourcePlace place_;
  bool addresses_;
  std::string pendingAddress_;  // of the last link, until its word ends
  SourcePlace addressPlace_;
  std::vector<FillWord> words_;
  FillWord word_;
  bool visible_ = false;  // the word being built has a character
  bool space_ = false;    // a blank came since the last character
  bool break_ = false;    // a forced line break came since the last character
  int depth_ = 0;         // emphases open
};

}  // namespace

std::string FootnoteMark(unsigned number) {
  return "[" + std::to_string(number) + "]";
}

SourcePlace PlaceOf(cmark_node* node, const MarkdownContext& context, SourcePlace fallback) {
  if (std::optional<SourcePlace> made = MadeNodePlace(node)) {
    return context.lines.Place(made->line, made->column);
  }
  int line = cmark_node_get_start_line(node);
  int column = cmark_node_get_start_column(node);
  if (line <= 0) return fallback;
  if ((cmark_node_get_type(node) & CMARK_NODE_TYPE_MASK) == CMARK_NODE_TYPE_INLINE) {
    return context.lines.InlinePlace(static_cast<unsigned>(line), static_cast<unsigned>(column));
  }
  return context.lines.Place(static_cast<unsigned>(line), static_cast<unsigned>(column));
}

ConvertedText ConvertMarkdownText(std::string_view text, SourcePlace place,
                                  MarkdownContext& context) {
  ConvertedText converted = ConvertSourceText(text, place.line, place.column, TextKind::kMarkdown,
                                              context.diagnostics, context.conversion);
  CountConversions(converted, context.book.counts);
  return converted;
}

std::vector<FillWord> InlineWords(cmark_node* block, MarkdownContext& context,
                                  EmphasisCodes emphasis, bool addresses) {
  InlineRenderer renderer(context, PlaceOf(block, context, {1, 1}), addresses);
  if (emphasis.on != 0) {
    renderer.Emphasized(emphasis, block);
  } else {
    renderer.Children(block);
  }
  return renderer.Finish();
}

LineBytes JoinWords(const std::vector<FillWord>& words) {
  LineBytes line;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) line.insert(line.end(), std::max(words[i].spaceBefore, 1u), uint8_t{' '});
    line.insert(line.end(), words[i].bytes.begin(), words[i].bytes.end());
  }
  return line;
}

LineBytes WithoutCodes(const LineBytes& bytes) {
  LineBytes plain;
  for (uint8_t byte : bytes) {
    if (!IsAttributeCode(byte)) plain.push_back(byte);
  }
  return plain;
}
