// Front matter: a block of settings at the very top of a Markdown file, YAML
// between two "---" lines (the last may also be "...") or TOML between two
// "+++" lines. It is the document's settings, not its text: the book takes
// its title from it and shows none of it.
#pragma once

#include <optional>
#include <string>

#include "binder/diagnostics.h"

struct FrontMatter {
  unsigned lastLine = 0;  // the closing line; 0 without front matter
  // The value of "title: ..." (YAML) or "title = ..." (TOML), unquoted, and
  // where it starts.
  std::optional<std::string> title;
  SourcePlace titlePlace;
};

// Finds the front matter of `text` and empties its lines in place (their
// line ends stay, so that every later line keeps its number).
FrontMatter TakeFrontMatter(std::string& text);
