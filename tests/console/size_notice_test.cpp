// The size notice: its words broken to the screen's width, and where its lines stand.
#include "console/size_notice.h"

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

// Centred both ways; a screen with fewer rows than lines shows the first
// lines from its top.
TEST(SizeNotice, StandsCentredAndKeepsToTheRowsThereAre) {
  const struct {
    unsigned columns, rows;
    std::vector<PlacedNoticeLine> placed;
  } cases[] = {
      {79,
       9,
       {{3, 1, "The reader needs a terminal of at least 80 x 10; this one is 79 x 9. Make it"},
        {4, 27, "larger to go on reading."}}},
      {30, 2, {{0, 0, "The reader needs a terminal of"}, {1, 0, "at least 80 x 10; this one is"}}},
      {80, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    const std::vector<PlacedNoticeLine> placed = PlacedSizeNotice(c.columns, c.rows);
    ASSERT_EQ(placed.size(), c.placed.size());
    for (size_t i = 0; i < placed.size(); ++i) {
      EXPECT_EQ(placed[i].row, c.placed[i].row) << placed[i].text;
      EXPECT_EQ(placed[i].column, c.placed[i].column) << placed[i].text;
      EXPECT_EQ(placed[i].text, c.placed[i].text);
    }
  }
}

}  // namespace
