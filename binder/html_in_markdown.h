// The HTML in a Markdown source, read for what it shows: every HTML block
// and every inline tag of the parsed document is replaced by the Markdown
// nodes that show the same text (see html_blocks.h and html_inline_tags.h),
// so that the book is laid out from one tree by one set of rules.
#pragma once

#include "binder/diagnostics.h"
#include "binder/markdown_positions.h"

struct cmark_node;

// Reads the HTML of `document`, but for `keep` (the settings comment, or
// null), which stays as it is.
void ReadHtmlInMarkdown(cmark_node* document, cmark_node* keep, const MarkdownLines& lines,
                        Diagnostics& diagnostics);
