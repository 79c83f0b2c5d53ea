// The Markdown reader walks the parser's tree of blocks once and emits
// manuscript lines. Containers (list items, quotes) are a stack of prefixes:
// a list item's first line carries its bullet or number, every later line
// the blanks of its hanging indent, every line of a quote its bar.
#include "binder/markdown_reader.h"

#include <cmark-gfm-core-extensions.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "binder/cmark_nodes.h"
#include "binder/html_in_markdown.h"
#include "binder/markdown_front_matter.h"
#include "binder/markdown_inlines.h"
#include "binder/markdown_nesting.h"
#include "binder/markdown_settings.h"
#include "binder/markdown_titles.h"
#include "binder/paragraph_fill.h"
#include "binder/setting_overrides.h"
#include "binder/table_drawing.h"
#include "common/counted_string.h"
#include "common/screen_columns.h"
#include "manuscript/manuscript_image.h"
#include "manuscript/text_codes.h"

namespace {

constexpr uint8_t kRule = 196;        // ─, a thematic break
constexpr uint8_t kDoubleRule = 205;  // ═, under a first-level heading
constexpr uint8_t kQuoteBar = 179;    // │
// », in front of the rest of a line too long for one.
constexpr uint8_t kContinuationMark = 175;
constexpr size_t kWordRoom = 40;  // the longest word a long line's cut keeps whole
constexpr const char* kContinuationMarkText = "\"\xC2\xBB\"";
constexpr uint8_t kBullets[] = {249, '-'};  // ∙ and -, by depth
constexpr unsigned kCodeIndent = 4;
constexpr unsigned kMinTextWidth = 10;
constexpr int kMaxHeadingLevel = 6;

// CommonMark with the GitHub extensions; a single "~" is a character, as in
// the native format, and only "~~" strikes through.
CmarkDocument ParseMarkdown(std::string_view text) {
  cmark_gfm_core_extensions_ensure_registered();
  CmarkParser parser(cmark_parser_new(CMARK_OPT_SOURCEPOS | CMARK_OPT_STRIKETHROUGH_DOUBLE_TILDE |
                                      CMARK_OPT_FOOTNOTES));
  for (const char* name : {"table", "strikethrough", "autolink", "tasklist"}) {
    if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name)) {
      cmark_parser_attach_syntax_extension(parser.get(), extension);
    }
  }
  cmark_parser_feed(parser.get(), text.data(), text.size());
  return CmarkDocument(cmark_parser_finish(parser.get()));
}

// A string_view must not be made from a null pointer, so a node without a literal gives an empty
// view.
std::string_view LiteralOf(cmark_node* node) {
  const char* literal = cmark_node_get_literal(node);
  return literal == nullptr ? std::string_view() : literal;
}

LineBytes Blanks(unsigned count) {
  return LineBytes(count, ' ');
}

// The headings of the document in order, with their levels.
std::vector<std::pair<cmark_node*, int>> HeadingsOf(cmark_node* document) {
  std::vector<std::pair<cmark_node*, int>> headings;
  CmarkIter iter(cmark_iter_new(document));
  for (cmark_event_type event; (event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE;) {
    cmark_node* node = cmark_iter_get_node(iter.get());
    if (event != CMARK_EVENT_ENTER || cmark_node_get_type(node) != CMARK_NODE_HEADING) continue;
    headings.emplace_back(node,
                          std::clamp(cmark_node_get_heading_level(node), 1, kMaxHeadingLevel));
  }
  return headings;
}

// Which of `headings` start sections: the levels from the highest down, as
// many whole levels as the menu holds; when even the highest level has more
// headings than the menu holds, kMaxMenuTitles of them spread evenly through
// the text (the first, and then every n/56-th). The others stay bold lines.
std::vector<cmark_node*> MenuOf(const std::vector<std::pair<cmark_node*, int>>& headings,
                                const MarkdownContext& context) {
  if (headings.empty()) return {};
  std::array<unsigned, kMaxHeadingLevel + 1> count{};
  int top = kMaxHeadingLevel;
  for (const auto& [node, level] : headings) {
    ++count[static_cast<size_t>(level)];
    top = std::min(top, level);
  }
  int deepest = 0;
  unsigned total = 0;
  for (size_t level = 1; level <= kMaxHeadingLevel; ++level) {
    if (count[level] == 0) continue;
    if (total + count[level] > layout::kMaxMenuTitles) break;
    total += count[level];
    deepest = static_cast<int>(level);
  }
  std::vector<cmark_node*> menu;
  if (deepest > 0) {
    for (const auto& [node, level] : headings) {
      if (level <= deepest) menu.push_back(node);
    }
  } else {
    std::vector<cmark_node*> topLevel;
    for (const auto& [node, level] : headings) {
      if (level == top) topLevel.push_back(node);
    }
    for (size_t k = 0; k < layout::kMaxMenuTitles; ++k) {
      menu.push_back(topLevel[k * topLevel.size() / layout::kMaxMenuTitles]);
    }
  }
  if (menu.size() < headings.size()) {
    cmark_node* firstLeft = nullptr;
    for (const auto& [node, level] : headings) {
      if (std::find(menu.begin(), menu.end(), node) == menu.end()) {
        firstLeft = node;
        break;
      }
    }
    std::string rule =
        deepest > 0
            ? "the headings of level " + std::to_string(deepest) + " and above start sections"
            : "the " + std::to_string(layout::kMaxMenuTitles) + " of level " + std::to_string(top) +
                  " that spread most evenly through the text start sections";
    context.diagnostics.Warning(
        PlaceOf(firstLeft, context, {1, 1}),
        "the source has " + std::to_string(headings.size()) + " headings for the " +
            std::to_string(layout::kMaxMenuTitles) + " titles a menu holds: " + rule + ", and " +
            std::to_string(headings.size() - menu.size()) + " stay bold lines in the text");
  }
  return menu;
}

// The headings that start sections. A lone heading above all the others
// names the document: it is the book's title and leaves the menu to the
// headings below it, unless they would make a menu of fewer than two.
std::vector<cmark_node*> SectionHeadings(cmark_node* document, const MarkdownContext& context) {
  std::vector<std::pair<cmark_node*, int>> headings = HeadingsOf(document);
  if (headings.size() >= 2) {
    int top = headings.front().second;
    for (const auto& [node, level] : headings) top = std::min(top, level);
    auto tops = std::count_if(headings.begin(), headings.end(),
                              [top](const auto& h) { return h.second == top; });
    if (tops == 1 && headings.front().second == top) {
      std::vector<std::pair<cmark_node*, int>> below(headings.begin() + 1, headings.end());
      Diagnostics quiet;
      MarkdownContext trial{context.lines, quiet, context.conversion, context.book};
      if (MenuOf(below, trial).size() >= 2) return MenuOf(below, context);
    }
  }
  return MenuOf(headings, context);
}

// The book's title from `text`, cut at a word to its room, with a warning
// that names where it was taken `from`.
void SetBookTitle(std::string text, SourcePlace place, const std::string& from,
                  Diagnostics& diagnostics, BoundSource& book) {
  book.title = CutAtWord(text, layout::kTitleCapacity);
  if (book.title.size() < text.size()) {
    diagnostics.Warning(
        place, "the title is taken from " + from + ", " + std::to_string(text.size()) +
                   " characters long, and cut at a word to " + std::to_string(book.title.size()) +
                   "; give the book a shorter one with @title");
  }
}

// The title front matter gives, converted like a directive's text.
void TitleFromFrontMatter(const FrontMatter& front, MarkdownContext& context) {
  if (!front.title || !context.book.title.empty()) return;
  ConvertedText converted =
      ConvertSourceText(*front.title, front.titlePlace.line, front.titlePlace.column,
                        TextKind::kArgument, context.diagnostics, context.conversion);
  SetBookTitle(std::string(converted.bytes.begin(), converted.bytes.end()), front.titlePlace,
               "the front matter", context.diagnostics, context.book);
}

// The last way to a title: the file's name without its folder and its
// extension ("README" for docs/README.md). Standard input ("-") has no name:
// the book then has no title, and a warning says how to give it one. A
// caller that names no file at all gets no title quietly.
void TitleFromFileName(std::string_view path, MarkdownContext& context) {
  if (!context.book.title.empty() || path.empty()) return;
  std::string stem =
      path == "-" ? std::string() : std::filesystem::path(std::string(path)).stem().string();
  Diagnostics quiet;
  ConvertedText converted =
      ConvertSourceText(stem, 1, 1, TextKind::kArgument, quiet, {.transliterate = true});
  if (stem.empty() || quiet.HasErrors()) {
    context.diagnostics.Warning({1, 1},
                                "the book has no title (no heading, no @title, no file name to "
                                "take one from); give it one with @title or --title");
    return;
  }
  SetBookTitle(std::string(converted.bytes.begin(), converted.bytes.end()), {1, 1},
               "the file's name", context.diagnostics, context.book);
}

// Settings count only in the comment that comes first in the file (after
// any front matter); one further down would go quietly, so each is named.
void WarnOfLateSettings(cmark_node* from, MarkdownContext& context) {
  for (cmark_node* n = from; n != nullptr; n = cmark_node_next(n)) {
    if (cmark_node_get_type(n) == CMARK_NODE_HTML_BLOCK && IsSettingsComment(LiteralOf(n))) {
      context.diagnostics.Warning(PlaceOf(n, context, {1, 1}),
                                  "this settings comment is not the first thing in the file, so "
                                  "its settings are not used; move it to the top");
    }
  }
}

// A document that shows nothing (only comments, only settings, or empty,
// as templates are) still makes a book: one empty line, and a warning.
void ShowSomething(BoundSource& book, Diagnostics& diagnostics) {
  if (!book.lines.empty()) return;
  diagnostics.Warning({1, 1}, "the document shows no text; its book is one empty line");
  book.lines.push_back({{}, 1});
}

// One open container. TakePrefix hands out `first` once, sets `used`, and gives `rest` from then
// on.
struct Frame {
  LineBytes first;  // in front of the container's first line
  LineBytes rest;   // in front of every later one
  bool used = false;
};

class MarkdownWalker {
 public:
  MarkdownWalker(MarkdownContext& context, unsigned width, std::vector<cmark_node*> sectionHeadings)
      : c_(context),
        book_(context.book),
        width_(width),
        page_(kScreenColumns - context.book.leftMargin),
        sectionHeadings_(std::move(sectionHeadings)) {}

  void Document(cmark_node* document, bool settingsFirst) {
    cmark_node* first = cmark_node_first_child(document);
    if (settingsFirst) first = cmark_node_next(first);
    // The parser puts the notes referred to at the end, in the order of
    // their numbers.
    for (cmark_node* n = first; n != nullptr; n = cmark_node_next(n)) {
      if (cmark_node_get_type(n) == CMARK_NODE_FOOTNOTE_DEFINITION) notes_.push_back(n);
    }
    c_.footnotes = &marks_;
    Blocks(first, true);
    ShowNotes();
    c_.footnotes = nullptr;
    if (book_.title.empty() && firstTitle_) TakeTitle();
    std::vector<std::string> titles;
    for (const SourceSection& section : book_.sections) titles.push_back(section.menuTitle);
    KeepTitlesApart(titles);
    for (size_t k = 0; k < titles.size(); ++k) book_.sections[k].menuTitle = titles[k];
  }

 private:
  // Sibling blocks from `first` on, an empty line between two when `loose`.
  void Blocks(cmark_node* first, bool loose) {
    bool any = false;
    for (cmark_node* node = first; node != nullptr; node = cmark_node_next(node)) {
      // An empty line is asked for only once a sibling has given lines, so a dropped HTML block
      // leaves no gap. It is a request: when nothing follows, no line is written.
      if (any && loose) blankPending_ = true;
      size_t before = book_.lines.size();
      Block(node);
      any = any || book_.lines.size() > before;
    }
  }

  void Block(cmark_node* node) {
    SourcePlace place = PlaceOf(node, c_, {1, 1});
    switch (cmark_node_get_type(node)) {
      case CMARK_NODE_PARAGRAPH:
        return Filled(InlineWords(node, c_), place);
      case CMARK_NODE_HEADING:
        return Heading(node, place);
      case CMARK_NODE_BLOCK_QUOTE:
        FlushBlank();
        frames_.push_back({{' ', kQuoteBar, ' '}, {' ', kQuoteBar, ' '}});
        Blocks(cmark_node_first_child(node), true);
        frames_.pop_back();
        return;
      case CMARK_NODE_LIST:
        return List(node);
      case CMARK_NODE_CODE_BLOCK:
        return CodeBlock(node, place);
      case CMARK_NODE_THEMATIC_BREAK:
        return EmitLine(LineBytes(TextWidth(), kRule), place, false);
      case CMARK_NODE_FOOTNOTE_DEFINITION:
        return;                    // shown at the end of its section
      case CMARK_NODE_HTML_BLOCK:  // the settings comment: the rest is read as HTML
        return;
      default:
        if (TypeIs(node, "table")) return Table(node, place);
        return Blocks(cmark_node_first_child(node), true);
    }
  }

  void Filled(const std::vector<FillWord>& words, SourcePlace place) {
    // A block without words gives no line here, and Blocks then counts it as having shown nothing.
    for (LineBytes& line : FillWords(words, TextWidth())) EmitLine(std::move(line), place, true);
  }

  void Heading(cmark_node* node, SourcePlace place) {
    int level = cmark_node_get_heading_level(node);
    LineBytes text = OwnText(node);
    if (std::find(sectionHeadings_.begin(), sectionHeadings_.end(), node) !=
        sectionHeadings_.end()) {
      ShowNotes();
      pendingSection_ = SourceSection{MenuTitle(text, place), 0};
    }
    if (!firstTitle_) firstTitle_ = {text, place};
    std::vector<FillWord> words = InlineWords(node, c_, {code::kBoldOn, code::kBoldOff});
    std::vector<LineBytes> lines = FillWords(words, TextWidth());
    if (lines.empty()) lines.emplace_back();
    for (LineBytes& line : lines) EmitLine(std::move(line), place, true);
    if (level == 1) EmitLine(LineBytes(TextWidth(), kDoubleRule), place, false);
  }

  // The notes referred to since the last section started, each behind its
  // mark with a hanging indent, an empty line before each; outside any
  // container the heading that ends the section may stand in. A note that
  // refers to another shows that one after it.
  void ShowNotes() {
    if (marks_.pending.empty()) return;
    std::vector<Frame> outer;
    std::swap(outer, frames_);
    while (!marks_.pending.empty()) {
      std::vector<unsigned> numbers;
      std::swap(numbers, marks_.pending);
      for (unsigned n : numbers) {
        if (n > notes_.size()) continue;
        std::string mark = FootnoteMark(marks_.shownAs[n]) + " ";
        Frame frame{LineBytes(mark.begin(), mark.end()),
                    Blanks(static_cast<unsigned>(mark.size()))};
        blankPending_ = true;
        frames_.push_back(std::move(frame));
        size_t before = book_.lines.size();
        Blocks(cmark_node_first_child(notes_[n - 1]), true);
        if (book_.lines.size() == before) EmitLine({}, PlaceOf(notes_[n - 1], c_, {1, 1}), false);
        frames_.pop_back();
      }
    }
    std::swap(outer, frames_);
    blankPending_ = true;
  }

  // The heading's own text, as a title: no codes, no link addresses, and
  // its characters' faults reported once, by the heading in the text.
  LineBytes OwnText(cmark_node* node) {
    Diagnostics quiet;
    BoundSource scratch;
    MarkdownContext own{c_.lines, quiet, c_.conversion, scratch};
    return WithoutCodes(JoinWords(InlineWords(node, own, {}, false)));
  }

  std::string MenuTitle(const LineBytes& text, SourcePlace place) {
    std::string title(text.begin(), text.end());
    if (title.size() > layout::kMenuTitleCapacity) {
      title = CutAtWord(title, layout::kMenuTitleCapacity);
      c_.diagnostics.Warning(place, "the heading is " + std::to_string(text.size()) +
                                        " characters long; its menu title is cut at a word to " +
                                        std::to_string(title.size()));
    }
    return title;
  }

  void TakeTitle() {
    auto& [text, place] = *firstTitle_;
    SetBookTitle(std::string(text.begin(), text.end()), place, "this heading", c_.diagnostics,
                 book_);
  }

  void List(cmark_node* list) {
    bool ordered = cmark_node_get_list_type(list) == CMARK_ORDERED_LIST;
    bool loose = cmark_node_get_list_tight(list) == 0;
    int start = cmark_node_get_list_start(list);
    const char* delimiter = cmark_node_get_list_delim(list) == CMARK_PAREN_DELIM ? ")" : ".";
    int items = 0;
    for (cmark_node* item = cmark_node_first_child(list); item; item = cmark_node_next(item)) {
      ++items;
    }
    // Numbers are right-aligned, so every item has the same hanging indent.
    size_t markerWidth = ordered ? std::to_string(start + items - 1).size() + 1 : 1;
    uint8_t bullet = kBullets[listDepth_ % 2];
    ++listDepth_;
    int number = start;
    bool any = false;
    for (cmark_node* item = cmark_node_first_child(list); item; item = cmark_node_next(item)) {
      std::string marker = ordered ? std::to_string(number++) + delimiter
                                   : std::string(1, static_cast<char>(bullet));
      if (TypeIs(item, "tasklist")) {
        marker += cmark_gfm_extensions_get_tasklist_item_checked(item) ? " [x]" : " [ ]";
      }
      Frame frame;
      frame.first =
          Blanks(static_cast<unsigned>(markerWidth - std::min(marker.size(), markerWidth)));
      frame.first.insert(frame.first.end(), marker.begin(), marker.end());
      frame.first.push_back(' ');
      frame.rest = Blanks(static_cast<unsigned>(frame.first.size()));
      if (any && loose) blankPending_ = true;
      FlushBlank();
      frames_.push_back(std::move(frame));
      size_t before = book_.lines.size();
      Blocks(cmark_node_first_child(item), loose);
      // An empty item still shows its bullet.
      if (book_.lines.size() == before) EmitLine({}, PlaceOf(item, c_, {1, 1}), false);
      frames_.pop_back();
      any = true;
    }
    --listDepth_;
  }

  void CodeBlock(cmark_node* node, SourcePlace place) {
    int fenceLength = 0, fenceOffset = 0;
    char fenceCharacter = 0;
    bool fenced = cmark_node_get_fenced(node, &fenceLength, &fenceOffset, &fenceCharacter) != 0;
    unsigned line = place.line + (fenced ? 1 : 0);
    // A fence whose info string starts with the word "wide" holds lines
    // meant to be wider than the page: they are not warned about.
    const char* info = fenced ? cmark_node_get_fence_info(node) : nullptr;
    std::string_view infoText = info != nullptr ? info : "";
    const bool wideOnPurpose = infoText.substr(0, infoText.find_first_of(" \t")) == "wide";
    std::string_view literal = LiteralOf(node);
    while (!literal.empty()) {
      size_t end = literal.find('\n');
      CodeLine(literal.substr(0, end), line++, !wideOnPurpose);
      literal = end == std::string_view::npos ? std::string_view() : literal.substr(end + 1);
    }
  }

  // A line of code as it stands, its tabs expanded to the next multiple of
  // eight, so that its columns stay aligned; one wider than the page is
  // warned about when `warnIfWide`.
  void CodeLine(std::string_view code, unsigned line, bool warnIfWide) {
    std::string_view source = c_.lines.Line(line);
    bool atEnd = source.size() >= code.size() && source.substr(source.size() - code.size()) == code;
    unsigned contentColumn =
        atEnd ? CharactersIn(source.substr(0, source.size() - code.size())) + 1 : 1;
    std::string expanded;
    std::vector<unsigned> fromCharacter;  // the character of `code` each expanded one stands for
    unsigned character = 0;
    for (size_t at = 0; at < code.size(); ++at) {
      bool lead = (static_cast<uint8_t>(code[at]) & 0xC0) != 0x80;
      if (code[at] == '\t') {
        do {
          expanded += ' ';
          fromCharacter.push_back(character);
        } while (fromCharacter.size() % kTabWidth != 0);
      } else {
        expanded += code[at];
        if (lead) fromCharacter.push_back(character);
      }
      if (lead) ++character;
    }
    ConvertedText text = ConvertMarkdownText(expanded, {line, contentColumn}, c_);
    LineBytes content = Blanks(kCodeIndent);
    content.insert(content.end(), text.bytes.begin(), text.bytes.end());
    unsigned lineWidth = PrefixWidth() + DisplayWidth(content);
    if (warnIfWide && lineWidth > page_ &&
        ExpandedLength(content) + PrefixWidth() <= kCountedStringCapacity) {
      unsigned used = PrefixWidth() + kCodeIndent;
      size_t edge = 0;
      while (edge < text.bytes.size() &&
             (used += CellWidth(text.bytes[edge], book_.tildesShown)) <= page_) {
        ++edge;
      }
      unsigned expandedIndex = edge < text.columns.size() ? text.columns[edge] - contentColumn : 0;
      unsigned column =
          contentColumn +
          (expandedIndex < fromCharacter.size() ? fromCharacter[expandedIndex] : character);
      c_.diagnostics.Warning({line, column}, "the code line is " + std::to_string(lineWidth) +
                                                 " columns wide, wider than the page of " +
                                                 std::to_string(page_) +
                                                 "; it shows by shifting the page");
    }
    EmitLine(std::move(content), {line, contentColumn}, false);
  }

  void Table(cmark_node* table, SourcePlace place) {
    TableCells cells;
    uint16_t columns = cmark_gfm_extensions_get_table_columns(table);
    uint8_t* alignments = cmark_gfm_extensions_get_table_alignments(table);
    for (uint16_t c = 0; c < columns; ++c) {
      char a = alignments != nullptr ? static_cast<char>(alignments[c]) : 0;
      cells.alignments.push_back(a == 'c'   ? CellAlignment::kCenter
                                 : a == 'r' ? CellAlignment::kRight
                                            : CellAlignment::kLeft);
    }
    std::vector<SourcePlace> rowPlaces;
    for (cmark_node* row = cmark_node_first_child(table); row; row = cmark_node_next(row)) {
      std::vector<TableCell>& out = cells.rows.emplace_back();
      rowPlaces.push_back(PlaceOf(row, c_, place));
      for (cmark_node* cell = cmark_node_first_child(row); cell; cell = cmark_node_next(cell)) {
        out.push_back(InlineWords(cell, c_));
      }
      if (TypeIs(row, "table_header")) cells.headerRows = cells.rows.size();
    }
    DrawnTable drawn = DrawTable(cells, TextWidth());
    std::vector<LineBytes>& lines = drawn.lines;
    unsigned tableWidth = PrefixWidth() + DisplayWidth(lines.front());
    if (!drawn.fits) {
      c_.diagnostics.Warning(
          rowPlaces[drawn.widestRow],
          "the table has too many columns to fit in " + std::to_string(TextWidth()) +
              " columns even with its cells filled, this row the widest; it is " +
              std::to_string(tableWidth) + " columns wide and shows by shifting the page");
    }
    for (LineBytes& line : lines) EmitLine(std::move(line), place, false);
  }

  // How many of the containers, from the outermost, show their bars and
  // indents: those that fit the page. A container nested deeper indents no
  // further, so that a hundred levels still give lines within the line limit.
  size_t ShownFrames() const {
    unsigned width = 0;
    size_t shown = 0;
    for (; shown < frames_.size(); ++shown) {
      width += DisplayWidth(frames_[shown].rest);
      if (width > width_) break;
    }
    return shown;
  }

  unsigned PrefixWidth() const {
    unsigned width = 0;
    const size_t shown = ShownFrames();
    for (size_t i = 0; i < shown; ++i) width += DisplayWidth(frames_[i].rest);
    return width;
  }

  unsigned TextWidth() const {
    // A fill width of 70 inside a quote, whose prefix takes 3, leaves 67. Once the prefixes use up
    // all of it, the text gets kMinTextWidth columns, or the fill width if that is smaller, and
    // its lines run past the width.
    unsigned prefix = PrefixWidth();
    unsigned room = width_ > prefix ? width_ - prefix : 0;
    // Containers nested deeper than the page is wide still leave some room.
    return room > 0 ? room : std::min(width_, kMinTextWidth);
  }

  LineBytes TakePrefix() {
    LineBytes prefix;
    const size_t shown = ShownFrames();
    for (size_t i = 0; i < frames_.size(); ++i) {
      Frame& f = frames_[i];
      const LineBytes& part = f.used ? f.rest : f.first;
      if (i < shown) prefix.insert(prefix.end(), part.begin(), part.end());
      f.used = true;
    }
    return prefix;
  }

  static void TrimBlanksAtEnd(LineBytes& line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
  }

  void PushLine(LineBytes line, SourcePlace place) {
    TrimBlanksAtEnd(line);
    unsigned length = ExpandedLength(line);
    if (length > kCountedStringCapacity) {
      c_.diagnostics.Error(place, "this gives a line of " + std::to_string(length) +
                                      " characters, and at most " +
                                      std::to_string(kCountedStringCapacity) + " fit in a line");
    }
    book_.lines.push_back({std::move(line), place.line});
  }

  // The empty line asked for between two blocks, emitted before the next
  // line or container, in the containers around both.
  void FlushBlank(SourcePlace place = {1, 1}) {
    // Nothing is written at the very start of the book; the request is dropped all the same.
    if (blankPending_ && !book_.lines.empty()) {
      LineBytes blank;
      // The prefixes are read without marking the frames as used: only a line with content may use
      // up a bullet or number.
      for (const Frame& f : frames_) blank.insert(blank.end(), f.rest.begin(), f.rest.end());
      PushLine(std::move(blank), place);
    }
    blankPending_ = false;
  }

  // One line of the book, behind the prefixes of its containers. With
  // `checkWidth`, a line wider than the page (only a single word can make a
  // filled line so wide) gets a warning.
  void EmitLine(LineBytes content, SourcePlace place, bool checkWidth) {
    FlushBlank(place);
    if (pendingSection_) {
      pendingSection_->firstLine = book_.lines.size();
      book_.sections.push_back(std::move(*pendingSection_));
      pendingSection_.reset();
    }
    LineBytes line = TakePrefix();
    line.insert(line.end(), content.begin(), content.end());
    unsigned width = DisplayWidth(line);
    if (checkWidth && width > page_ && ExpandedLength(line) <= kCountedStringCapacity) {
      c_.diagnostics.Warning(place, "a word makes a line of this " + std::to_string(width) +
                                        " columns wide, wider than the page of " +
                                        std::to_string(page_));
    }
    if (ExpandedLength(line) > kCountedStringCapacity)
      return ContinueLongLine(std::move(line), place);
    PushLine(std::move(line), place);
  }

  // A line longer than a line may be (a licence pasted into a fence, a key,
  // a trace) goes on in the lines below it, each behind the blanks of its
  // containers, the line's own indent and the continuation mark, so that no
  // character is lost and none is shown where it was not. Only containers
  // nested too deep to leave room for the mark keep the error.
  void ContinueLongLine(LineBytes line, SourcePlace place) {
    LineBytes lead;
    for (const Frame& f : frames_) lead.insert(lead.end(), f.rest.begin(), f.rest.end());
    size_t ownIndent = lead.size();
    while (ownIndent < line.size() && line[ownIndent] == ' ' && ownIndent < lead.size() + 8) {
      ++ownIndent;
    }
    lead.resize(ownIndent, ' ');
    lead.insert(lead.end(), {kContinuationMark, ' '});
    if (ExpandedLength(lead) + 1 >= kCountedStringCapacity) return PushLine(std::move(line), place);
    c_.diagnostics.Warning(
        place, "this gives a line of " + std::to_string(ExpandedLength(line)) +
                   " characters, more than the " + std::to_string(kCountedStringCapacity) +
                   " a line holds; it goes on in the next line behind " + kContinuationMarkText);
    while (ExpandedLength(line) > kCountedStringCapacity) {
      size_t cut = 0;
      for (unsigned length = 0; cut < line.size(); ++cut) {
        length += ExpandedLength(std::span<const uint8_t>(&line[cut], 1));
        if (length > kCountedStringCapacity) break;
      }
      // A word near the cut goes on whole, behind the blank before it;
      // blanks at the cut go on with the rest, where they are seen.
      for (size_t blank = cut; blank > ownIndent + 1 && blank + kWordRoom > cut; --blank) {
        if (line[blank - 1] == ' ') {
          cut = blank - 1;
          break;
        }
      }
      size_t keep = cut;
      while (keep > ownIndent + 1 && line[keep - 1] == ' ') --keep;
      // A run of blanks reaching back to the lead would leave this line no
      // longer than before: cut inside the blanks instead.
      if (keep <= lead.size()) keep = std::max(cut, lead.size() + 1);
      LineBytes rest = lead;
      rest.insert(rest.end(), line.begin() + static_cast<std::ptrdiff_t>(keep), line.end());
      line.resize(keep);
      PushLine(std::move(line), place);
      line = std::move(rest);
    }
    PushLine(std::move(line), place);
  }

  MarkdownContext& c_;
  BoundSource& book_;
  unsigned width_;
  unsigned page_;
  std::vector<cmark_node*> sectionHeadings_;
  std::vector<Frame> frames_;
  unsigned listDepth_ = 0;
  bool blankPending_ = false;
  std::optional<SourceSection> pendingSection_;
  std::optional<std::pair<LineBytes, SourcePlace>> firstTitle_;
  std::vector<cmark_node*> notes_;  // the footnotes' definitions, by number
  FootnoteMarks marks_;
};

}  // namespace

BoundSource ReadMarkdown(std::string_view text, Diagnostics& diagnostics,
                         const SourceOptions& options, std::string_view path) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::string clean = CleanMarkdownText(text, diagnostics);
  FrontMatter front = TakeFrontMatter(clean);
  MarkdownLines lines(clean);
  BoundSource book;
  book.tildesShown = true;
  MarkdownContext context{lines, diagnostics, {options.transliterate, options.characters}, book};
  auto document = ParseMarkdown(clean);

  cmark_node* first = cmark_node_first_child(document.get());
  bool settingsFirst = first != nullptr && cmark_node_get_type(first) == CMARK_NODE_HTML_BLOCK &&
                       IsSettingsComment(LiteralOf(first));
  if (settingsFirst) {
    // The block's own lines: its text ends in a line end.
    std::string_view literal = LiteralOf(first);
    auto start = static_cast<unsigned>(cmark_node_get_start_line(first));
    auto count = static_cast<unsigned>(std::count(literal.begin(), literal.end(), '\n'));
    ReadSettingsComment(lines, start, start + std::max(count, 1u) - 1, book, diagnostics,
                        context.conversion);
  }
  WarnOfLateSettings(settingsFirst ? cmark_node_next(first) : first, context);
  TitleFromFrontMatter(front, context);
  ReadHtmlInMarkdown(document.get(), settingsFirst ? first : nullptr, lines, diagnostics);
  ApplySettingOverrides(options.settings, book);
  unsigned width = FillWidth(book, options, diagnostics);
  if (NestingFault deep = FindNestingFault(document.get()); deep.node != nullptr) {
    diagnostics.Error(PlaceOf(deep.node, context, {1, 1}),
                      "the Markdown nests " + deep.what + "; it is not read");
  } else {
    MarkdownWalker(context, width, SectionHeadings(document.get(), context))
        .Document(document.get(), settingsFirst);
    TitleFromFileName(path, context);
    ShowSomething(book, diagnostics);
    CheckLineCount(book, diagnostics);
  }
  // The parser's places can lie past a line's end where it counted a tab
  // as blanks; every message names a place inside the source (those of
  // this source only: messages kept are sorted now and then, so all are
  // moved, and a place inside the text stays where it is).
  for (Diagnostic& d : diagnostics.items) d.place = lines.Clamp(d.place);
  for (auto& [kind, counted] : diagnostics.warningKinds) counted.last = lines.Clamp(counted.last);
  return book;
}
