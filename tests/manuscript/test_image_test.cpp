// The test-image builder that every subsystem's tests rely on: lines stored
// one after another with their line ends, the plain-line marker where the
// bytes would otherwise be read as fragments, the header filled in.
#include "tests/support/test_image.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Each test fills a TestManuscript, builds an image of its own from it with BuildImage and checks
// that image in two ways: as raw bytes of the text block, through StoredBytes, and as values read
// back through the header. StoredBytes copies by count, so zero bytes would not cut the result
// short, but it checks no bounds: from plus count must stay inside the text block.
std::string StoredBytes(const ManuscriptImage& image, size_t from, size_t count) {
  return std::string(reinterpret_cast<const char*>(TextBlockOf(image)) + from, count);
}

TEST(TestImage, StoresLinesWithLineEndsAndFillsTheBlockWithSpaces) {
  TestManuscript m = NumberedLines(3);
  m.sectionStarts = {1, 3};
  m.menuTitles = {"One", "Two"};
  m.leftMargin = 4;
  ManuscriptImage image = BuildImage(m);
  ManuscriptHeader h = HeaderOf(image);
  // Three lines of six characters and a return take 21 bytes, so byte 22 is the first one of the
  // fill.
  EXPECT_EQ(StoredBytes(image, 0, 22), "Line 1\rLine 2\rLine 3\r ");
  EXPECT_EQ(TextBlockOf(image)[layout::kTextBlockSize - 1], ' ');
  EXPECT_EQ(h.lineCount(), 3);
  EXPECT_EQ(h.reservedWord(1), 3);
  EXPECT_EQ(h.reservedByte(), 1);
  EXPECT_EQ(h.lineOffset(1), 0);
  EXPECT_EQ(h.lineOffset(2), 7);
  EXPECT_EQ(h.lineOffset(3), 14);
  EXPECT_EQ(h.sectionCount(), 2);
  EXPECT_EQ(h.sectionFirstLine(2), 3);
  EXPECT_EQ(h.menuCount(), 2);
  EXPECT_EQ(ToStdString(h.menuTitle(2)), "Two");
  EXPECT_EQ(h.leftMargin(), 4);
  EXPECT_EQ(ToStdString(h.title()), "Test");
}

TEST(TestImage, PlainLineMarkerOnlyWhereNeeded) {
  struct Case {
    std::string line;
    uint8_t compressed;
    std::string stored;
  };
  // With compressed set, a line holding byte 0x82 or 1 gets one extra 1 in front; "\x01x" is
  // therefore stored with two. With compressed at 0 the bytes go in as they are.
  const std::vector<Case> cases = {
      {"abc", 1, "abc\r"},
      {"caf\x82", 1,
       "\x01"
       "caf\x82\r"},
      {"\x01x", 1, "\x01\x01x\r"},
      {"\xFF", 1, "\xFF\r"},  // 255 is no fragment code
      {"caf\x82", 0, "caf\x82\r"},
      {"\x01x", 0, "\x01x\r"},
  };
  for (const Case& c : cases) {
    TestManuscript m;
    m.lines = {c.line};
    m.compressed = c.compressed;
    EXPECT_EQ(StoredBytes(BuildImage(m), 0, c.stored.size()), c.stored) << c.line;
  }
}

TEST(TestImage, RejectsWhatTheFormatCannotHold) {
  TestManuscript withReturn;
  withReturn.lines = {"a\rb"};
  EXPECT_THROW(BuildImage(withReturn), std::invalid_argument);
  TestManuscript tooLong;
  // The text alone fills the block exactly, which leaves no room for its return.
  tooLong.lines = {std::string(layout::kTextBlockSize, 'x')};
  EXPECT_THROW(BuildImage(tooLong), std::invalid_argument);
  TestManuscript longTitle;
  longTitle.title = std::string(31, 't');
  EXPECT_THROW(BuildImage(longTitle), std::invalid_argument);
}

}  // namespace
