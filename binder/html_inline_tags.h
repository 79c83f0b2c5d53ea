// The HTML tags inside Markdown text (`press <kbd>Enter</kbd>`,
// `version.<br>Also`): the parser gives each tag as a node of its own, with
// the Markdown between them as its siblings. Each start tag is paired with
// its end tag among its siblings (an unclosed one ends with them), and the
// pair becomes the emphasis or link it stands for, holding what stood
// between; <br> becomes a line break, <img> its alternative text.
#pragma once

#include "binder/diagnostics.h"
#include "binder/markdown_positions.h"

struct cmark_node;

// Reads the inline tags among the children of `parent`.
void ReadInlineTags(cmark_node* parent, const MarkdownLines& lines, Diagnostics& diagnostics);
