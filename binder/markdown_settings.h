// The settings of a Markdown book: the native format's setting directives,
// one a line, in an HTML comment at the top of the file:
//
//   <!--
//   @title A Short Book
//   @margin 2
//   -->
//
// Headings make the sections, so @section has no place there.
#pragma once

#include <string_view>

#include "binder/bound_source.h"
#include "binder/diagnostics.h"
#include "binder/markdown_positions.h"
#include "binder/source_text.h"

// True when an HTML block's text is a comment whose first text is a directive.
bool IsSettingsComment(std::string_view blockText);

// True when an HTML block's text is a comment.
bool IsComment(std::string_view blockText);

// Applies the directives of the settings comment on source lines `first` to
// `last`, reporting faults at their places.
void ReadSettingsComment(const MarkdownLines& lines, unsigned first, unsigned last,
                         BoundSource& source, Diagnostics& diagnostics,
                         const ConversionOptions& options);
