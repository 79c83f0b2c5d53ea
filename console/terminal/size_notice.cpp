// The size notice: one text, broken at blanks to the terminal's width.
#include "console/terminal/size_notice.h"

#include <algorithm>
#include <sstream>

// Tests a terminal's size against the least the reader needs, and fills the notice's lines
// greedily, word by word; the row count appears only in the text and does not limit the number of
// lines.
bool TerminalLargeEnough(unsigned columns, unsigned rows) {
  return columns >= kLeastTerminalColumns && rows >= kLeastTerminalRows;
}

std::vector<std::string> SizeNoticeLines(unsigned columns, unsigned rows) {
  const std::string text =
      "The reader needs a terminal of at least " + std::to_string(kLeastTerminalColumns) + " x " +
      std::to_string(kLeastTerminalRows) + "; this one is " + std::to_string(columns) + " x " +
      std::to_string(rows) + ". Make it larger to go on reading.";
  // A width of 0 counts as 1, so each word keeps at least one character.
  const size_t width = std::max(columns, 1u);
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string word, line;
  while (words >> word) {
    if (word.size() > width) word.resize(width);
    // The 1 is the joining blank: at width 10, "The reader" takes 3 + 1 + 6 and fits, while
    // "needs" starts a new line.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}
