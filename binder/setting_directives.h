// The directives that set the book's settings (@title, @margin, @scheme,
// @menu-style, @heading, @info, @output, @compressed), shared by the native
// format and the settings comment at the top of a Markdown source.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "binder/bound_source.h"
#include "binder/diagnostics.h"
#include "binder/source_text.h"

struct DirectiveLine {
  std::string_view name;      // without the "@"
  std::string_view argument;  // after the one blank that ends the name
  SourcePlace place;          // of the "@"
  unsigned argumentColumn;
};

// Splits a directive line that starts with "@" at column `column` of
// source line `line`.
DirectiveLine SplitDirective(std::string_view text, unsigned line, unsigned column);

// Applies the directive when it is a setting and returns true; returns false,
// doing nothing, for any other name. Faults go to `diagnostics`.
bool ApplySettingDirective(const DirectiveLine& directive, BoundSource& source,
                           Diagnostics& diagnostics, const ConversionOptions& options);

// " (did you mean @title?)" for a name one or two letters away from a
// directive in `known`; empty when none is that close.
std::string DirectiveSuggestion(std::string_view name,
                                std::initializer_list<std::string_view> known);

// The directive's argument without blanks around it.
std::string_view TrimBlanks(std::string_view s);
