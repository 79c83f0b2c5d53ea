// The one place that tells the two source formats apart.
#include "binder/book_source.h"

#include <unistd.h>

#include "binder/file_access.h"
#include "binder/markdown_reader.h"
#include "binder/source_parser.h"

std::string SourceName(const std::string& path) {
  return path == "-" ? "<stdin>" : path;
}

ReadOutcome ReadSourceBytes(const std::string& path, size_t limit, std::vector<uint8_t>& bytes,
                            std::string& error) {
  if (path != "-") return ReadWholeFile(path, limit, bytes, error);
  return ReadWholeStream(STDIN_FILENO, "standard input", limit, bytes, error);
}

BoundSource ReadBookSource(std::string_view text, SourceKind kind, const SourceOptions& options,
                           Diagnostics& diagnostics, std::string_view path) {
  if (kind == SourceKind::kMarkdown) return ReadMarkdown(text, diagnostics, options, path);
  return ParseSource(text, diagnostics, options);
}
