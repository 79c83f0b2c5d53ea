// The one place that tells the two source formats apart.
#include "binder/book_source.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "binder/file_access.h"
#include "binder/markdown_reader.h"
#include "binder/source_parser.h"

std::string SourceName(const std::string& path) {
  return path == "-" ? "<stdin>" : path;
}

bool ReadSourceBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  if (path != "-") return ReadWholeFile(path, bytes, error);
  bytes.clear();
  uint8_t buffer[65536];
  while (true) {
    ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::string("cannot read standard input: ") + std::strerror(errno);
      return false;
    }
    if (n == 0) return true;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
}

BoundSource ReadBookSource(std::string_view text, SourceKind kind, const SourceOptions& options,
                           Diagnostics& diagnostics) {
  if (kind == SourceKind::kMarkdown) return ReadMarkdown(text, diagnostics, options);
  return ParseSource(text, diagnostics, options);
}
