// The size notice's words broken to the terminal's width.
#include "console/terminal/size_notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SizeNotice, BreaksAtBlanksAndCutsWordsWiderThanTheTerminal) {
  const struct {
    unsigned columns;
    std::vector<std::string> lines;
  } cases[] = {
      {79,
       {"The reader needs a terminal of at least 80 x 10; this one is 79 x 9. Make it",
        "larger to go on reading."}},
      {20,
       {"The reader needs a", "terminal of at least", "80 x 10; this one is", "20 x 9. Make it",
        "larger to go on", "reading."}},
      // A word wider than the terminal is cut to its width.
      {4, {"The", "read", "need", "a",    "term", "of",   "at", "leas", "80 x", "10;", "this",
           "one", "is 4", "x 9.", "Make", "it",   "larg", "to", "go",   "on",   "read"}},
      {0, {"T", "r", "n", "a", "t", "o", "a", "l", "8", "x", "1", "t",
           "o", "i", "0", "x", "9", "M", "i", "l", "t", "g", "o", "r"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns);
    EXPECT_EQ(SizeNoticeLines(c.columns, 9), c.lines);
  }
}

}  // namespace
