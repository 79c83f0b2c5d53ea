// A piece of HTML from a Markdown source, parsed as a browser parses the
// inside of a page's body: unclosed elements are closed, stray end tags
// ignored, character references decoded.
//
// The parser is gumbo, an HTML5 parser: it builds the tree the HTML5
// standard prescribes for any input, as browsers do, where libxml2's HTML
// parser follows older rules and gives other trees for the unclosed tags
// and misnested emphasis that hand-written Markdown is full of. It also
// gives every node its byte offset, from which messages name their place.
#pragma once

#include <gumbo.h>

#include <memory>
#include <string_view>
#include <vector>

#include "binder/diagnostics.h"
#include "binder/markdown_positions.h"

// The deepest nesting of elements read; HTML nested deeper is not read.
// (Elements that close themselves, as <p>, <li> and <td> do, are not
// counted.) The parser's time grows with the square of the depth, and the
// reader's own walk recurses once a level.
constexpr unsigned kMaxHtmlNesting = 100;

// How deep the elements of `html` nest, counted from its tags alone; more
// than `limit` is reported as limit + 1, and the byte where it is reached
// given in `at`.
unsigned HtmlNestingDepth(std::string_view html, unsigned limit, size_t& at);

struct GumboOutputDeleter {
  void operator()(GumboOutput* output) const;
};
using ParsedHtml = std::unique_ptr<GumboOutput, GumboOutputDeleter>;

// The nodes of `html`; the tree points into `html`, which must outlive it.
// The fragment's nodes are the children of the returned root element.
ParsedHtml ParseHtmlFragment(std::string_view html);

// Where a piece of HTML stands in the Markdown source: its first byte at
// `first` (a line and a byte column), its later lines at the end of their
// source lines (inside a quote or a list item, after their marks).
struct HtmlOrigin {
  std::string_view html;
  SourcePlace first;  // byte column
  const MarkdownLines* lines = nullptr;
  std::vector<size_t> lineStarts;  // the offsets where the HTML's lines start
};
HtmlOrigin OriginOf(std::string_view html, SourcePlace first, const MarkdownLines& lines);

// The source line and byte column of byte `offset` of the HTML.
SourcePlace PlaceInSource(const HtmlOrigin& origin, size_t offset);
