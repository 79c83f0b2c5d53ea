// Line location and section lookup on small bound images.
#include "manuscript/line_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_image.h"

namespace {

using namespace std::string_literals;

TEST(LocateLine, GivesEachLinesOffsetInTheTextBlock) {
  TestManuscript m;
  m.lines = {"ab", "", "cde"};
  BindTestImage(m);
  EXPECT_EQ(LocateLine(1), 0);
  EXPECT_EQ(LocateLine(2), 3);
  EXPECT_EQ(LocateLine(3), 4);
}

struct SectionCase {
  std::vector<uint16_t> starts;
  unsigned lineCount;
  uint16_t line;
  uint16_t first;
  uint16_t last;
};

std::string Describe(const SectionCase& c) {
  std::string s = "sections {";
  for (uint16_t start : c.starts) s += std::to_string(start) + " ";
  return s + "} of "s + std::to_string(c.lineCount) + " lines, line "s + std::to_string(c.line);
}

TEST(SectionLookup, FirstAndLastLineOfTheSectionHoldingALine) {
  const std::vector<SectionCase> cases = {
      // Without sections the whole manuscript is one section.
      {{}, 623, 1, 1, 623},
      {{}, 623, 500, 1, 623},
      // Lines in front of the first section end where section 1 ends.
      {{3, 157, 205}, 623, 1, 3, 156},
      {{3, 157, 205}, 623, 2, 3, 156},
      // A section's first line belongs to it, not to the one before.
      {{3, 157, 205}, 623, 3, 3, 156},
      {{3, 157, 205}, 623, 156, 3, 156},
      {{3, 157, 205}, 623, 157, 157, 204},
      {{3, 157, 205}, 623, 204, 157, 204},
      // At or after the last section's first line: up to the last line.
      {{3, 157, 205}, 623, 205, 205, 623},
      {{3, 157, 205}, 623, 623, 205, 623},
      // A single section that does not start at line 1.
      {{3}, 623, 1, 3, 623},
      {{3}, 623, 500, 3, 623},
      // One-line sections at the very start.
      {{1, 2}, 5, 1, 1, 1},
      {{1, 2}, 5, 2, 2, 5},
  };
  for (const SectionCase& c : cases) {
    TestManuscript m = NumberedLines(c.lineCount);
    m.sectionStarts = c.starts;
    BindTestImage(m);
    EXPECT_EQ(SectionFirstLine(c.line), c.first) << Describe(c);
    EXPECT_EQ(SectionLastLine(c.line), c.last) << Describe(c);
  }
}

}  // namespace
