// Packing words into lines: every line gets the bytes still free divided by
// the lines still to come, and takes words while it is below that share,
// never so many that a later line would be left without room for its
// carriage return.
#include "bench/support/maximal_manuscript.h"

#include <cctype>
#include <span>
#include <stdexcept>
#include <vector>

#include "common/counted_string.h"
#include "manuscript/fragment_table.h"
#include "manuscript/manuscript_image.h"
#include "packing/fragment_encoder.h"

namespace {

bool Packable(std::string_view word) {
  for (char c : word) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (!std::isalnum(b) && std::string_view(".,;:!?'\"()-").find(c) == std::string_view::npos)
      return false;
  }
  return !word.empty();
}

std::vector<std::string> PackableWords(std::string_view text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    size_t end = at;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    const std::string_view word = text.substr(at, end - at);
    if (Packable(word)) words.emplace_back(word);
    at = end;
  }
  return words;
}

size_t StoredLength(const std::string& line) {
  return EncodedLength(std::span(reinterpret_cast<const uint8_t*>(line.data()), line.size()),
                       kFragmentTable);
}

}  // namespace

std::string MaximalManuscriptSource(std::string_view text) {
  const std::vector<std::string> words = PackableWords(text);
  if (words.empty()) throw std::invalid_argument("no words to make the maximal manuscript of");
  std::string source = "@title The largest manuscript\n@section The whole text\n";
  size_t free = layout::kTextBlockSize;
  size_t next = 0;
  for (size_t linesLeft = layout::kMaxLines; linesLeft > 0; --linesLeft) {
    const size_t share = free / linesLeft;  // carriage return included
    std::string line;
    size_t stored = 0;
    while (stored + 1 < share) {
      const std::string& word = words[next % words.size()];
      std::string longer = line.empty() ? word : line + ' ' + word;
      const size_t length = StoredLength(longer);
      if (longer.size() > kCountedStringCapacity || length + 1 + (linesLeft - 1) > free) break;
      line = std::move(longer);
      stored = length;
      ++next;
    }
    free -= stored + 1;
    source += line;
    source += '\n';
  }
  return source;
}
