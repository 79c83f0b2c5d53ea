// The inline content of a Markdown block (text, emphasis, code spans, links,
// images, breaks) as the words the filler sets into lines. Strong emphasis
// becomes bold, emphasis italic, code spans underline, and struck text is set
// off by "[-" and "-]".
// The screen shows one emphasis colour, so emphasis does not nest: inside
// an emphasis, inner marks add nothing.
#pragma once

#include <string>
#include <vector>

#include "binder/bound_source.h"
#include "binder/diagnostics.h"
#include "binder/markdown_positions.h"
#include "binder/paragraph_fill.h"
#include "binder/source_text.h"

struct cmark_node;

// Footnotes as the book shows them: numbered from 1 in the order they are
// first referred to, as the book is read (a note that refers to another
// one comes first), each shown at the end of the section that first refers
// to it. The parser's own numbers (from 1) name the notes.
struct FootnoteMarks {
  std::vector<unsigned> pending;  // by the parser's number: referred to, not yet shown
  std::vector<unsigned> shownAs;  // by the parser's number: the book's, 0 before the first
  unsigned count = 0;             // numbers given
};

// What every part of the Markdown reader shares: the source's lines for
// places, where messages go, how characters are converted, and the book,
// which counts the characters replaced; the footnotes referred to (none
// for a title, which shows no marks).
struct MarkdownContext {
  const MarkdownLines& lines;
  Diagnostics& diagnostics;
  ConversionOptions conversion;
  BoundSource& book;
  FootnoteMarks* footnotes = nullptr;
};

// "[1]", the mark of footnote 1, in the text and in front of its note.
std::string FootnoteMark(unsigned number);

// The place where `node` starts, or `fallback` for a node the parser gave
// no place (the text of an autolink).
SourcePlace PlaceOf(cmark_node* node, const MarkdownContext& context, SourcePlace fallback);

// Converts a stretch of Markdown text that starts at `place` into code page
// 437 bytes, counting the replacements.
ConvertedText ConvertMarkdownText(std::string_view text, SourcePlace place,
                                  MarkdownContext& context);

// The words of the inline children of `block`. With `emphasis` set, the
// whole run is in that emphasis (the pair of codes that open and close it).
struct EmphasisCodes {
  uint8_t on = 0;
  uint8_t off = 0;
};
// Without `addresses`, links show their text only (for titles).
std::vector<FillWord> InlineWords(cmark_node* block, MarkdownContext& context,
                                  EmphasisCodes emphasis = {}, bool addresses = true);

// The words on one line, each with its spaces in front; a forced break
// counts as a space.
LineBytes JoinWords(const std::vector<FillWord>& words);

// The bytes without their attribute codes.
LineBytes WithoutCodes(const LineBytes& bytes);
