// Reading a Markdown source (CommonMark with the GitHub tables,
// strikethrough and autolinks) into the same model the native format gives:
// headings become sections, paragraphs, list items and quotes are filled to
// the page, code blocks kept as they are, tables drawn. Every message names
// the Markdown source's own line and column.
#pragma once

#include <string_view>

#include "binder/bound_source.h"
#include "binder/diagnostics.h"
#include "binder/source_options.h"

// `path` names the file, for a title when nothing else gives one: "-" for
// standard input, which has no name to give, empty for none at all.
BoundSource ReadMarkdown(std::string_view text, Diagnostics& diagnostics,
                         const SourceOptions& options = {}, std::string_view path = {});
