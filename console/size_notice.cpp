// The size notice: one text, broken at blanks to the terminal's width. The
// words are split by hand: a string stream would link the C++ streams and
// locales into every reader, about a megabyte.
#include "console/size_notice.h"

#include <algorithm>
#include <string_view>

namespace {

// The runs of non-blank characters of the text, in order.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while ((at = text.find_first_not_of(' ', at)) != std::string_view::npos) {
    const size_t end = std::min(text.find(' ', at), text.size());
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

}  // namespace

bool TerminalLargeEnough(unsigned columns, unsigned rows) {
  return columns >= kLeastTerminalColumns && rows >= kLeastTerminalRows;
}

std::vector<std::string> SizeNoticeLines(unsigned columns, unsigned rows) {
  const std::string text =
      "The reader needs a terminal of at least " + std::to_string(kLeastTerminalColumns) + " x " +
      std::to_string(kLeastTerminalRows) + "; this one is " + std::to_string(columns) + " x " +
      std::to_string(rows) + ". Make it larger to go on reading.";
  const size_t width = std::max(columns, 1u);
  std::vector<std::string> lines;
  std::string line;
  for (std::string_view word : Words(text)) {
    if (word.size() > width) word = word.substr(0, width);
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<PlacedNoticeLine> PlacedSizeNotice(unsigned columns, unsigned rows) {
  const std::vector<std::string> lines = SizeNoticeLines(columns, rows);
  const unsigned shown = static_cast<unsigned>(std::min<size_t>(lines.size(), rows));
  const unsigned top = (rows - shown) / 2;
  std::vector<PlacedNoticeLine> placed;
  for (unsigned i = 0; i < shown; ++i) {
    const unsigned width = static_cast<unsigned>(std::min<size_t>(lines[i].size(), columns));
    placed.push_back({top + i, (columns - width) / 2, lines[i]});
  }
  return placed;
}
