// The start-up check of an image: a sound image passes, and each invariant
// broken on its own is named with its numbers.
#include "manuscript/image_validation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_image.h"

namespace {

// 60 lines, sections at 1, 10, 52 with their menu titles, a full set of
// headings and info lines.
ManuscriptImage SoundImage() {
  TestManuscript m = NumberedLines(60);
  m.sectionStarts = {1, 10, 52};
  m.menuTitles = {"One", "Two", "Three"};
  m.headings = {"A", "B", "C"};
  m.infoLines = std::vector<std::string>(10, "info");
  return BuildImage(m);
}

// The largest image the format allows: every count at its limit and every
// slot full.
ManuscriptImage FullestImage() {
  TestManuscript m;
  m.lines = std::vector<std::string>(layout::kMaxLines, "");
  for (uint16_t k = 1; k <= layout::kMaxSections; ++k) m.sectionStarts.push_back(k * 100);
  m.menuTitles = std::vector<std::string>(layout::kMaxMenuTitles, std::string(40, 'm'));
  m.headings = std::vector<std::string>(layout::kMaxHeadings, std::string(40, 'h'));
  m.infoLines = std::vector<std::string>(layout::kMaxInfoLines, std::string(58, 'i'));
  m.title = std::string(30, 't');
  return BuildImage(m);
}

TEST(ValidateImage, SoundImagesPass) {
  EXPECT_EQ(ValidateImage(SoundImage()), "");
  EXPECT_EQ(ValidateImage(FullestImage()), "");
  TestManuscript oneLine;
  oneLine.lines = {""};
  EXPECT_EQ(ValidateImage(BuildImage(oneLine)), "");
}

TEST(ValidateImage, UnboundReaderHasNoManuscript) {
  EXPECT_EQ(ValidateImage(ManuscriptImage{}), "no manuscript is bound into this reader");
}

// The last line is an empty one whose carriage return is the block's last
// byte: the edge of what is allowed.
TEST(ValidateImage, LineEndingOnTheBlocksLastByteIsSound) {
  TestManuscript m;
  m.lines = {std::string(layout::kTextBlockSize - 2, 'x'), ""};
  ManuscriptImage image = BuildImage(m);
  EXPECT_EQ(HeaderOf(image).lineOffset(2), layout::kTextBlockSize - 1);
  EXPECT_EQ(ValidateImage(image), "");
}

struct BreakCase {
  std::function<void(ManuscriptImage&)> damage;
  std::string message;
};

void SetByte(ManuscriptImage& image, size_t at, uint8_t value) {
  image.bytes[at] = value;
}

TEST(ValidateImage, EachBrokenInvariantIsNamed) {
  const std::vector<BreakCase> cases = {
      {[](ManuscriptImage& i) { HeaderOf(i).setLineCount(16801); },
       "the manuscript has 16801 lines, more than 16800"},
      {[](ManuscriptImage& i) { HeaderOf(i).setLineOffset(17, 64600); },
       "line 17 starts at offset 64600, outside the text block"},
      {[](ManuscriptImage& i) { HeaderOf(i).setLineOffset(60, 64000); },
       "line 60 starts at offset 64000 and has no carriage return before the end of the text "
       "block"},
      {[](ManuscriptImage& i) { SetByte(i, layout::kHeadingCount, 4); },
       "the heading count is 4, more than 3"},
      {[](ManuscriptImage& i) { SetByte(i, layout::kMenuCount, 57); },
       "the menu title count is 57, more than 56"},
      {[](ManuscriptImage& i) { SetByte(i, layout::kSectionCount, 141); },
       "the section count is 141, more than 140"},
      {[](ManuscriptImage& i) { SetByte(i, layout::kInfoCount, 11); },
       "the info line count is 11, more than 10"},
      {[](ManuscriptImage& i) { SetByte(i, layout::kSectionCount, 2); },
       "there are 3 menu titles but only 2 sections"},
      {[](ManuscriptImage& i) { HeaderOf(i).setSectionFirstLine(3, 8); },
       "section 3 starts at line 8, not after section 2 (line 10)"},
      {[](ManuscriptImage& i) { HeaderOf(i).setSectionFirstLine(2, 1); },
       "section 2 starts at line 1, not after section 1 (line 1)"},
      {[](ManuscriptImage& i) { HeaderOf(i).setSectionFirstLine(1, 0); },
       "section 1 starts at line 0, outside lines 1 to 60"},
      {[](ManuscriptImage& i) { HeaderOf(i).setSectionFirstLine(3, 61); },
       "section 3 starts at line 61, outside lines 1 to 60"},
      {[](ManuscriptImage& i) { SetByte(i, layout::kTitle, 31); },
       "the title has length 31, more than its 30"},
      {[](ManuscriptImage& i) { SetByte(i, layout::kHeadingLines + 41, 41); },
       "heading line 2 has length 41, more than its 40"},
      {[](ManuscriptImage& i) { SetByte(i, layout::kMenuTitles + 41 * 55, 41); },
       "menu title 56 has length 41, more than its 40"},
      {[](ManuscriptImage& i) { SetByte(i, layout::kInfoLines + 59 * 9, 59); },
       "info line 10 has length 59, more than its 58"},
  };
  for (const BreakCase& c : cases) {
    ManuscriptImage image = SoundImage();
    c.damage(image);
    EXPECT_EQ(ValidateImage(image), c.message);
  }
}

// A line count far above the limit must be turned away before any line
// offset is read, since their entries would lie past the header.
TEST(ValidateImage, HugeLineCountIsRefusedFirst) {
  ManuscriptImage image = SoundImage();
  HeaderOf(image).setLineCount(65535);
  EXPECT_EQ(ValidateImage(image), "the manuscript has 65535 lines, more than 16800");
}

// A table's faulty entry is named with what is wrong with it, a tilde
// plainly so.
TEST(ValidateFragmentTable, EachFaultyEntryIsNamed) {
  struct Case {
    unsigned index;
    FragmentEntry entry;
    std::string problem;
  };
  const Case cases[] = {
      {0, {2, 'a', '~'}, "fragment code 127 holds a tilde (byte 126), which no fragment may hold"},
      {5, {1, 7}, "fragment code 132 holds byte 7, which is not a printable ASCII character"},
      {127, {2, 'x', 200}, "fragment code 254 holds byte 200, which is not a printable ASCII"},
      {9, {0}, "fragment code 136 stands for 0 characters, not 1 to 5"},
  };
  EXPECT_EQ(ValidateFragmentTable(kFragmentTable), "");
  for (const Case& c : cases) {
    FragmentTable table = kFragmentTable;
    table[c.index] = c.entry;
    EXPECT_NE(ValidateFragmentTable(table).find(c.problem), std::string::npos)
        << ValidateFragmentTable(table);
  }
}

}  // namespace
