// The scan's line buffer: the folded plain text must be exactly what
// upper-casing ExpandLine(n, false) gives, on hand-made lines for case
// folding and on many random stored lines (fragments on and off, tabs,
// attribute codes, "~", bytes from 128 up, lines longer than 255).
#include "search/folded_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

#include "console/keyboard.h"
#include "manuscript/fragment_table.h"
#include "manuscript/line_expansion.h"
#include "manuscript/manuscript_image.h"
#include "search/substring_search.h"
#include "tests/search/random_lines.h"
#include "tests/support/test_image.h"

namespace {

std::string Text(const FoldedLine& line) {
  return std::string(reinterpret_cast<const char*>(line.chars.data()), line.length);
}

std::string Folded(uint16_t n) {
  FoldedLine line;
  ExpandFoldedLine(n, line);
  return Text(line);
}

struct FoldCase {
  std::string line;
  std::string typed;  // as the user types it; the pattern is its upper case
  unsigned position;
};

std::ostream& operator<<(std::ostream& out, const FoldCase& c) {
  return out << "\"" << c.typed << "\" in \"" << c.line << "\"";
}

class CaseFolding : public testing::TestWithParam<FoldCase> {};

TEST_P(CaseFolding, MatchesAToZInEitherCaseAndEveryOtherByteExactly) {
  const FoldCase& c = GetParam();
  TestManuscript m;
  m.lines = {c.line};
  BindTestImage(m);
  FoldedLine line;
  ExpandFoldedLine(1, line);
  const PreparedPattern prepared = PreparePattern(UpperCaseString(Counted(c.typed)));
  EXPECT_EQ(FindPattern(prepared, line.chars.data(), line.length), c.position);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaseFolding,
    testing::Values(FoldCase{"the NEEDLE", "needle", 5}, FoldCase{"a NeEdLe", "nEEDle", 3},
                    FoldCase{"az", "AZ", 1}, FoldCase{"AZ", "az", 1},
                    // The neighbours of a and z are not letters and stay apart.
                    FoldCase{"@[", "`{", 0}, FoldCase{"`{", "@[", 0}, FoldCase{"`{", "`{", 1},
                    // Accented letters only match themselves.
                    FoldCase{"caf\x90", "caf\x82", 0}, FoldCase{"CAF\x82", "caf\x82", 1}));

TEST(FoldedLineOutsideTheManuscript, IsEmpty) {
  BindTestImage(NumberedLines(2));
  EXPECT_EQ(Folded(0), "");
  EXPECT_EQ(Folded(3), "");
  EXPECT_EQ(Folded(2), "LINE 2");
}

TEST(FoldedLineAgainstLineExpansion, AgreesOnRandomLines) {
  std::mt19937 random(4242);
  unsigned cut = 0;
  for (uint8_t compressed : {1, 0}) {
    TestManuscript m;
    m.compressed = compressed;
    for (int i = 0; i < 200; ++i) m.lines.push_back(RandomStoredLine(random));
    ManuscriptImage image = BuildImage(m);
    PatchFragmentCodes(image, random);
    BindImage(image);
    for (uint16_t n = 1; n <= m.lines.size(); ++n) {
      const CountedString expected = UpperCaseString(ExpandLine(n, false));
      cut += expected.length == 255;
      ASSERT_EQ(Folded(n), ToStdString(expected)) << "line " << n << " compressed " << +compressed;
    }
  }
  EXPECT_GT(cut, 20u);  // lines cut at 255 were among them
}

}  // namespace
