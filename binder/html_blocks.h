// The HTML of a Markdown HTML block, parsed, made into the Markdown blocks
// that show what a browser shows: <p>, <div> and <center> paragraphs,
// <h1> to <h6> headings, <pre> code blocks, lists, quotes, rules, tables,
// <summary> a bold line, and in their text the emphasis of <b>, <i>,
// <code> and the like, <br> line breaks, <img> alternative texts and <a>
// links. Scripts, styles and comments show nothing; drawings, forms and
// frames are left out with a warning that counts their words.
#pragma once

#include "binder/diagnostics.h"
#include "binder/html_fragment.h"

struct cmark_node;

// Inserts the blocks of the parsed fragment `root` (from `origin`) in front
// of `before`.
void InsertHtmlBlocks(GumboNode* root, const HtmlOrigin& origin, cmark_node* before,
                      Diagnostics& diagnostics);

// Reports an element left out of the book, with the words it holds (none:
// nothing to report). `place` is a byte place.
void WarnLeftOut(const char* tagName, unsigned words, SourcePlace place, const MarkdownLines& lines,
                 Diagnostics& diagnostics);
