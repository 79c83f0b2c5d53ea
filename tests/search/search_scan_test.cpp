// The scan: what one line offers the search (its plain text without codes,
// cut at 255 characters, upper-cased a to z), and Find and Repeat over a
// range against a plain scan of each line's upper-cased ExpandLine text on
// many random manuscripts: the same first line, nothing found across two
// lines, the range's first and last lines included.
#include "search/search_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "manuscript/line_expansion.h"
#include "manuscript/manuscript_image.h"
#include "search/text_search.h"
#include "tests/search/random_lines.h"
#include "tests/search/search_fixture.h"
#include "viewer/display/line_range.h"
#include "viewer/display/viewer_state.h"

namespace {

// ------------------------------------------------------------ one line

struct LineCase {
  const char* what;
  std::string line;
  std::string typed;  // as the user types it; the pattern is its upper case
  unsigned position;
};

std::ostream& operator<<(std::ostream& out, const LineCase& c) {
  return out << c.what;
}

class LineSearch : public testing::TestWithParam<LineCase> {};

TEST_P(LineSearch, FindsThePatternInThePlainUpperCasedText) {
  const LineCase& c = GetParam();
  TestManuscript m;
  m.lines = {"before", c.line};
  BindTestImage(m);
  const PreparedPattern prepared = PreparePattern(UpperCaseString(Counted(c.typed)));
  EXPECT_EQ(FindInLine(prepared, 2), c.position) << c.what;
}

const std::string k249(249, 'x');

INSTANTIATE_TEST_SUITE_P(
    Cases, LineSearch,
    testing::Values(LineCase{"lower case typed, capitals stored", "the NEEDLE", "needle", 5},
                    LineCase{"mixed case on both sides", "a NeEdLe", "nEEDle", 3},
                    LineCase{"a and z in capitals", "az", "AZ", 1},
                    LineCase{"A and Z typed", "AZ", "az", 1},
                    // The neighbours of a and z are not letters and stay apart.
                    LineCase{"` and { are not @ and [", "@[", "`{", 0},
                    LineCase{"@ and [ are not ` and {", "`{", "@[", 0},
                    LineCase{"` and { match themselves", "`{", "`{", 1},
                    // Accented letters only match themselves (the line is stored plain).
                    LineCase{"an accented letter has no capital", "caf\x90", "caf\x82", 0},
                    LineCase{"an accented letter matches itself", "CAF\x82", "caf\x82", 1},
                    LineCase{"a word split by an attribute code", "a spl\x06it word", "split", 3},
                    LineCase{"a tab as eight blanks", "x\ty", "x        y", 1},
                    LineCase{"a hit ending at character 255", k249 + "needle", "needle", 250},
                    LineCase{"a hit running past character 255", k249 + "xneedle", "needle", 0},
                    LineCase{"a hit behind 31 tabs", std::string(31, '\t') + "needle", "needle",
                             249},
                    LineCase{"a hit behind 32 tabs is cut away", std::string(32, '\t') + "needle",
                             "needle", 0}));

TEST(LineSearchOutsideTheManuscript, FindsNothing) {
  BindTestImage(NumberedLines(2));
  const PreparedPattern prepared = PreparePattern(Counted("LINE"));
  EXPECT_EQ(FindInLine(prepared, 2), 1);
  EXPECT_EQ(FindInLine(prepared, 0), 0);
  EXPECT_EQ(FindInLine(prepared, 3), 0);
}

// ------------------------------------------------------------ the range

// The plain way: every line expanded, upper-cased and compared at every
// position; 0 when no line of first..last holds the pattern.
unsigned LineByLine(const std::string& pattern, unsigned first, unsigned last) {
  if (pattern.empty()) return 0;
  for (unsigned n = first; n <= last; ++n) {
    const std::string text =
        ToStdString(UpperCaseString(ExpandLine(static_cast<uint16_t>(n), false)));
    if (text.find(pattern) != std::string::npos) return n;
  }
  return 0;
}

// A pattern that the scan will often find: part of some line's text, part of
// two neighbouring lines joined (which must only be found where it stands in
// one line), or a few bytes from the pieces the lines are made of.
std::string RandomPattern(std::mt19937& random, unsigned lineCount) {
  auto folded = [](unsigned n) {
    return ToStdString(UpperCaseString(ExpandLine(static_cast<uint16_t>(n), false)));
  };
  const unsigned n = std::uniform_int_distribution<unsigned>(1, lineCount - 1)(random);
  std::uniform_int_distribution<unsigned> length(1, 12);
  switch (std::uniform_int_distribution<int>(0, 2)(random)) {
    case 0: {
      const std::string text = folded(n);
      if (text.empty()) return "THE";
      const unsigned at = std::uniform_int_distribution<unsigned>(
          0, static_cast<unsigned>(text.size()) - 1)(random);
      return text.substr(at, length(random));
    }
    case 1: {
      const std::string end = folded(n);
      const std::string start = folded(n + 1);
      const unsigned tail = std::min<unsigned>(static_cast<unsigned>(end.size()), length(random));
      return end.substr(end.size() - tail) + start.substr(0, length(random));
    }
    default: {
      static const std::string bytes = "AZQ`{ ~\x80\xfeTHE";
      std::string pattern;
      for (unsigned i = length(random); i > 0; --i) {
        pattern += bytes[std::uniform_int_distribution<size_t>(0, bytes.size() - 1)(random)];
      }
      return pattern;
    }
  }
}

// Points some lines of the index into other lines, or anywhere up to their
// ends: lines that overlap, lines out of order, a line whose end is another
// one's.
void ScrambleLineIndex(ManuscriptImage& image, std::mt19937& random) {
  ManuscriptHeader h = HeaderOf(image);
  const unsigned count = h.lineCount();
  std::uniform_int_distribution<unsigned> line(1, count);
  for (unsigned k = 0; k < count / 8; ++k) {
    const unsigned target = line(random);
    const uint16_t from = h.lineOffset(line(random));
    h.setLineOffset(target, static_cast<uint16_t>(
                                from + std::uniform_int_distribution<unsigned>(0, 40)(random)));
  }
}

struct RandomCase {
  const char* what;
  uint8_t compressed;
  bool scrambled;
};

std::ostream& operator<<(std::ostream& out, const RandomCase& c) {
  return out << c.what;
}

class ScanAgainstLineByLine : public SearchTest, public testing::WithParamInterface<RandomCase> {
 protected:
  // A Repeat before any hit scans first..last, as a Find does once it has
  // its answers; the line found is the one before the repeat-start line.
  unsigned Scan(const std::string& pattern, unsigned first, unsigned last) {
    TheSearch().searchText = Counted(pattern);
    TheSearch().pattern = Counted(pattern);
    TheSearch().repeatStartLine = 0;
    TheViewer().range.first = static_cast<uint16_t>(first);
    TheViewer().range.last = static_cast<uint16_t>(last);
    Repeat();
    return TheSearch().repeatStartLine == 0 ? 0 : TheSearch().repeatStartLine - 1u;
  }
};

TEST_P(ScanAgainstLineByLine, FindsTheSameFirstLineOnRandomManuscripts) {
  const RandomCase& c = GetParam();
  std::mt19937 random(777u + c.compressed + 2u * c.scrambled);
  constexpr unsigned kLines = 400;
  unsigned hits = 0, misses = 0;
  for (int round = 0; round < 12; ++round) {
    TestManuscript m;
    m.compressed = c.compressed;
    for (unsigned i = 0; i < kLines; ++i) {
      // Mostly short lines, some far longer than 255 once expanded.
      m.lines.push_back(RandomStoredLine(random, i % 9 == 0 ? 250 : 12));
    }
    Start(m);
    ManuscriptImage image = BuildImage(m);
    PatchFragmentCodes(image, random);
    if (c.scrambled) ScrambleLineIndex(image, random);
    BindImage(image);
    for (int p = 0; p < 25; ++p) {
      const std::string pattern = RandomPattern(random, kLines);
      const unsigned first = std::uniform_int_distribution<unsigned>(1, 200)(random);
      const unsigned last = std::uniform_int_distribution<unsigned>(first, kLines)(random);
      const unsigned expected = LineByLine(pattern, first, last);
      (expected != 0 ? hits : misses) += 1;
      ASSERT_EQ(Scan(pattern, first, last), expected)
          << c.what << ", round " << round << ", pattern \"" << pattern << "\" in " << first << ".."
          << last;
    }
  }
  // The comparison covered hits and misses.
  EXPECT_GT(hits, 50u);
  EXPECT_GT(misses, 20u);
}

INSTANTIATE_TEST_SUITE_P(Manuscripts, ScanAgainstLineByLine,
                         testing::Values(RandomCase{"compressed", 1, false},
                                         RandomCase{"uncompressed", 0, false},
                                         RandomCase{"compressed, scrambled index", 1, true},
                                         RandomCase{"uncompressed, scrambled index", 0, true}));

}  // namespace
