// The plain-text-to-screen mapping used to mark a hit: checked on hand-made
// lines for the margin, the shift, tabs, "~" and the right edge, and against
// the page's own row layout on many random lines.
#include "manuscript/hit_columns.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "manuscript/fragment_table.h"
#include "manuscript/line_expansion.h"
#include "manuscript/manuscript_image.h"
#include "tests/support/test_image.h"

namespace {

struct ColumnsCase {
  const char* what;
  std::string line;
  uint8_t margin;
  uint8_t shift;
  // A 0 means that the position is not on the screen. A list may run past the end of the text to
  // show that nothing is mapped there, as the fourth entry for "abc" does.
  std::vector<uint8_t> columns;  // expected for plain positions 1, 2, ...
};

std::ostream& operator<<(std::ostream& out, const ColumnsCase& c) {
  return out << c.what;
}

class PlainTextColumnsCases : public testing::TestWithParam<ColumnsCase> {};

TEST_P(PlainTextColumnsCases, GiveTheColumnsTheRowShows) {
  const ColumnsCase& c = GetParam();
  TestManuscript m;
  m.lines = {c.line};
  m.leftMargin = c.margin;
  BindTestImage(m);
  const PlainTextColumns columns = ScreenColumnsOfPlainText(1, c.shift);
  // The result is indexed by plain position from 1, so entry 0 is skipped. Only as many positions
  // as the case lists are compared.
  std::vector<uint8_t> got(columns.begin() + 1, columns.begin() + 1 + c.columns.size());
  EXPECT_EQ(got, c.columns) << c.what;
}

// A column is margin plus position minus shift: with margin 5 and shift 3, "a" lands in 5 + 1 - 3
// = 3. Under a shift, column 1 shows no text, so at shift 5 "a" would fall on 1 and gets 0, while
// "b" gets 2. The tab at shift 3 covers columns -2 to 5 and is dropped whole, though part of it
// would fit; "x" follows in 9 - 3 = 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlainTextColumnsCases,
    testing::Values(
        ColumnsCase{"margin 5, no shift", "abc", 5, 0, {6, 7, 8, 0}},
        ColumnsCase{"margin 5, shift 3", "abc", 5, 3, {3, 4, 5}},
        ColumnsCase{"margin 5, shift 4", "abc", 5, 4, {2, 3, 4}},
        ColumnsCase{"margin 5, shift 5 hides the first", "abc", 5, 5, {0, 2, 3}},
        ColumnsCase{"margin 5, shift 10 hides all", "abc", 5, 10, {0, 0, 0}},
        ColumnsCase{"a tab straddling the left edge is hidden whole",
                    "\tx",
                    0,
                    3,
                    {0, 0, 0, 0, 0, 0, 0, 0, 6}},
        ColumnsCase{"a tab takes eight columns", "a\tb", 2, 0, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        ColumnsCase{"\"~\" is kept but has no column", "a~b", 0, 0, {1, 0, 2}},
        ColumnsCase{"attribute codes take no position",
                    "ab\x06"
                    "cd\x05",
                    0,
                    0,
                    {1, 2, 3, 4, 0}},
        ColumnsCase{"codes in the hidden part",
                    "\x03"
                    "abc",
                    0,
                    1,
                    {0, 0, 2}}));

TEST(PlainTextColumnsAtTheRightEdge, StopAtColumn80) {
  TestManuscript m;
  // In the first line the tab holds positions 77 to 84, so the edge cuts through it: four of its
  // columns remain, and "y" at 85 is outside. The second line, shifted by 4, maps position 84 to
  // 80 and pushes 85 off the edge.
  m.lines = {std::string(76, 'x') + "\ty", std::string(85, 'z')};
  BindTestImage(m);
  PlainTextColumns tab = ScreenColumnsOfPlainText(1, 0);
  for (unsigned p = 77; p <= 80; ++p) EXPECT_EQ(tab[p], p);
  for (unsigned p = 81; p <= 85; ++p) EXPECT_EQ(tab[p], 0) << p;
  PlainTextColumns shifted = ScreenColumnsOfPlainText(2, 4);
  EXPECT_EQ(shifted[5], 0);  // hidden by the shift
  EXPECT_EQ(shifted[6], 2);
  EXPECT_EQ(shifted[84], 80);
  EXPECT_EQ(shifted[85], 0);
}

TEST(PlainTextColumnsOutsideTheManuscript, AreAllZero) {
  BindTestImage(NumberedLines(3));
  const PlainTextColumns none{};
  EXPECT_EQ(ScreenColumnsOfPlainText(0, 0), none);
  EXPECT_EQ(ScreenColumnsOfPlainText(4, 0), none);
}

// Random stored lines of letters, blanks, tabs, attribute codes, "~" and
// (through a placeholder patched in after building) fragment codes.
std::string RandomStoredLine(std::mt19937& random) {
  static const std::string pieces[] = {"a",    "b",    "Q",    " ",    "\t",   "~",    "#",
                                       "\x03", "\x04", "\x05", "\x06", "\x10", "\x11", "xyz"};
  // The length counts pieces, not characters. It may be 0, which gives an empty line, and enough
  // tabs at eight columns apiece take a line past the 255 characters of its plain text.
  const unsigned length = std::uniform_int_distribution<unsigned>(0, 70)(random);
  std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
  std::string line;
  for (unsigned i = 0; i < length; ++i) line += pieces[pick(random)];
  return line;
}

// Turns every "#" of the bound image's text block into a fragment code, so
// those lines are read with fragments on.
void PatchFragmentCodes(ManuscriptImage& image, std::mt19937& random) {
  uint8_t* block = image.bytes.data() + layout::kHeaderSize;
  std::uniform_int_distribution<unsigned> code(kFirstFragmentCode, kLastFragmentCode);
  for (size_t i = 0; i < layout::kTextBlockSize; ++i) {
    // One byte replaces one byte, so the line offsets in the header stay right. That is why this
    // can run after the image is built.
    if (block[i] == '#') block[i] = static_cast<uint8_t>(code(random));
  }
}

TEST(PlainTextColumnsAgainstTheRowLayout, AgreeOnRandomLines) {
  // The fixed seed gives the same lines on every run with the same library, so a failure can be
  // repeated from the line and shift it names.
  std::mt19937 random(99);
  for (uint8_t margin : std::initializer_list<uint8_t>{0, 5, 12}) {
    TestManuscript m;
    m.leftMargin = margin;
    for (int i = 0; i < 300; ++i) m.lines.push_back(RandomStoredLine(random));
    ManuscriptImage image = BuildImage(m);
    PatchFragmentCodes(image, random);
    BindImage(image);
    for (uint16_t n = 1; n <= m.lines.size(); ++n) {
      const CountedString plain = ExpandLine(n, false);
      for (uint8_t shift : std::initializer_list<uint8_t>{0, 1, 4, 5, 8, 13, 40, 71}) {
        const TextRow row = LayoutTextRow(n, shift);
        const PlainTextColumns columns = ScreenColumnsOfPlainText(n, shift);
        // Indexed by screen column from 1 to 80; entry 0 stays unused.
        std::vector<bool> covered(81, false);
        unsigned previous = 0;
        for (unsigned p = 1; p <= 255; ++p) {
          const unsigned column = columns[p];
          if (column == 0) continue;
          // Walking through all 255 positions, not just the length of the line, also proves that
          // nothing past the end of the text has a column.
          ASSERT_LE(p, plain.length) << "line " << n << " shift " << int(shift);
          // Strictly rising columns mean that no two positions share a cell and that the text
          // keeps its order.
          ASSERT_GT(column, previous) << "line " << n << " shift " << int(shift) << " at " << p;
          // Columns and positions count from 1, the row and the plain text from 0, hence both
          // subtractions.
          ASSERT_EQ(row[column - 1].character, plain[p - 1])
              << "line " << n << " shift " << int(shift) << " position " << p;
          covered[column] = true;
          previous = column;
        }
        // Every character the row shows stands for some plain position.
        for (unsigned x = 1; x <= 80; ++x) {
          // The check in the other direction. Blanks are left out, because a blank cell may be
          // margin or the empty rest of the row, with no plain position behind it.
          if (row[x - 1].character != ' ') {
            ASSERT_TRUE(covered[x]) << "line " << n << " shift " << int(shift) << " column " << x;
          }
        }
      }
    }
  }
}

}  // namespace
