// The scan's chunks: folding the lines between two keyboard tests into one
// buffer and searching it once must find what a plain scan of each line's
// upper-cased ExpandLine text finds, line by line: the same first line and
// the same position in it. Checked on hand-made manuscripts for the places
// where joining lines could go wrong (the first and last line of a chunk,
// text that would match across two joined lines, empty lines, the cut at
// 255, lines behind the plain-line marker) and on many random manuscripts,
// some with a line index whose lines overlap or come out of order.
#include "search/line_chunk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "console/keyboard.h"
#include "manuscript/line_expansion.h"
#include "manuscript/manuscript_image.h"
#include "search/search_progress.h"
#include "search/substring_search.h"
#include "tests/search/random_lines.h"
#include "tests/support/test_image.h"

namespace {

struct Hit {
  unsigned line = 0;
  unsigned position = 0;  // 1-based; 0 for no hit
};

bool operator==(const Hit& a, const Hit& b) {
  return a.line == b.line && a.position == b.position;
}

std::ostream& operator<<(std::ostream& out, const Hit& hit) {
  return out << "line " << hit.line << " position " << hit.position;
}

// The plain way: every line expanded, upper-cased and compared at every
// position.
Hit LineByLine(const std::string& pattern, unsigned first, unsigned last) {
  if (pattern.empty()) return {};
  for (unsigned n = first; n <= last; ++n) {
    const std::string text =
        ToStdString(UpperCaseString(ExpandLine(static_cast<uint16_t>(n), false)));
    const size_t at = text.find(pattern);
    if (at != std::string::npos) return {n, static_cast<unsigned>(at + 1)};
  }
  return {};
}

// As the scan goes: chunks that end before each keyboard test, or chunks of
// the given sizes taken in turn when `sizes` is not empty.
Hit Chunked(const std::string& pattern, unsigned first, unsigned last,
            const std::vector<unsigned>& sizes = {}) {
  const CountedString counted = Counted(pattern);
  const PreparedPattern prepared = PreparePattern(counted);
  const uint8_t separator = SeparatorFor(counted);
  auto chunk = std::make_unique<LineChunk>();
  size_t turn = 0;
  for (unsigned n = first; n <= last;) {
    const unsigned size = sizes.empty() ? NextProgressLine(n) - n : sizes[turn++ % sizes.size()];
    const unsigned end = std::min(n + size - 1, last);
    FillLineChunk(n, end - n + 1, separator, *chunk);
    const ChunkHit hit = FindInChunk(prepared, *chunk);
    if (hit.position != 0) return {hit.line, hit.position};
    n = end + 1;
  }
  return {};
}

// ------------------------------------------------------------ hand-made

struct ChunkCase {
  const char* what;
  std::vector<std::pair<unsigned, std::string>> lines;  // the rest are "line"
  std::string pattern;                                  // already upper case
  Hit expected;
};

std::ostream& operator<<(std::ostream& out, const ChunkCase& c) {
  return out << c.what;
}

class ChunkedScan : public testing::TestWithParam<ChunkCase> {};

TEST_P(ChunkedScan, FindsTheFirstLineAndPosition) {
  const ChunkCase& c = GetParam();
  TestManuscript m;
  m.lines.assign(300, "line");
  for (const auto& [n, text] : c.lines) m.lines[n - 1] = text;
  BindTestImage(m);
  EXPECT_EQ(Chunked(c.pattern, 1, 300), c.expected) << c.what;
  // The plain scan agrees, so the case says what it means to say.
  EXPECT_EQ(LineByLine(c.pattern, 1, 300), c.expected) << c.what;
}

const std::string k249(249, 'x');

INSTANTIATE_TEST_SUITE_P(
    Cases, ChunkedScan,
    testing::Values(
        ChunkCase{"first line of a chunk", {{80, "needle"}}, "NEEDLE", {80, 1}},
        ChunkCase{"last line of a chunk", {{159, "a needle"}}, "NEEDLE", {159, 3}},
        ChunkCase{"first line of the range", {{1, "needle"}}, "NEEDLE", {1, 1}},
        ChunkCase{"last line of the range", {{300, "needle"}}, "NEEDLE", {300, 1}},
        ChunkCase{"the leftmost of two in the first line that has one",
                  {{90, "one needle, two needle"}, {91, "needle"}},
                  "NEEDLE",
                  {90, 5}},
        ChunkCase{"text that would match only across two joined lines",
                  {{10, "nee"}, {11, "dle"}, {200, "needle"}},
                  "NEEDLE",
                  {200, 1}},
        ChunkCase{"the same across two chunks", {{79, "nee"}, {80, "dle"}}, "NEEDLE", {}},
        ChunkCase{"a line end next to a blank", {{20, "ab"}, {21, " cd"}}, "B C", {}},
        ChunkCase{"empty lines before the hit",
                  {{5, ""}, {6, ""}, {7, ""}, {8, "x needle"}},
                  "NEEDLE",
                  {8, 3}},
        ChunkCase{"only empty lines and a single byte", {{3, ""}, {4, "q"}}, "Q", {4, 1}},
        ChunkCase{"a hit ending at character 255", {{40, k249 + "needle"}}, "NEEDLE", {40, 250}},
        ChunkCase{"a hit running past the cut at 255",
                  {{40, k249 + "xneedle"}, {41, "needle"}},
                  "NEEDLE",
                  {41, 1}},
        ChunkCase{
            "a hit behind 31 tabs", {{50, std::string(31, '\t') + "needle"}}, "NEEDLE", {50, 249}},
        ChunkCase{"a hit behind 32 tabs is cut away",
                  {{50, std::string(32, '\t') + "needle"}},
                  "NEEDLE",
                  {}},
        ChunkCase{"a hit after a line cut at 255",
                  {{60, std::string(400, 'y')}, {61, "yy needle"}},
                  "NEEDLE",
                  {61, 4}},
        ChunkCase{"a line behind the plain-line marker inside a chunk",
                  {{30, "caf\x82 ok"}, {31, "needle"}},
                  "F\x82 O",
                  {30, 3}},
        ChunkCase{"a pattern holding a carriage return matches nothing",
                  {{12, "needle"}},
                  "LINE\rLINE",
                  {}}));

// Line index entries that a bound manuscript may hold although the binder
// never writes them: each points line `line` at another place of the block.
struct IndexCase {
  const char* what;
  std::vector<std::string> lines;  // the rest are "line"
  unsigned line;
  unsigned like;   // pointed at this line's start ...
  unsigned plus;   // ... plus this many bytes
  unsigned first;  // the scan's first line
  std::string pattern;
  Hit expected;
};

std::ostream& operator<<(std::ostream& out, const IndexCase& c) {
  return out << c.what;
}

class ChunkedScanOfAnOddIndex : public testing::TestWithParam<IndexCase> {};

TEST_P(ChunkedScanOfAnOddIndex, ReadsEachLineWhereItsEntryPoints) {
  const IndexCase& c = GetParam();
  TestManuscript m;
  m.lines.assign(100, "line");
  std::copy(c.lines.begin(), c.lines.end(), m.lines.begin());
  ManuscriptImage image = BuildImage(m);
  ManuscriptHeader h = HeaderOf(image);
  h.setLineOffset(c.line, static_cast<uint16_t>(h.lineOffset(c.like) + c.plus));
  BindImage(image);
  EXPECT_EQ(LineByLine(c.pattern, c.first, 100), c.expected) << c.what;
  EXPECT_EQ(Chunked(c.pattern, c.first, 100), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ChunkedScanOfAnOddIndex,
    testing::Values(
        IndexCase{"an entry that skips the next stored line",
                  {"aaa", "bbb", "needle"},
                  2,
                  3,
                  0,
                  1,
                  "NEEDLE",
                  {2, 1}},
        IndexCase{"an entry that skips the next stored line, which alone holds the text",
                  {"aaa", "needle", "ccc"},
                  2,
                  3,
                  0,
                  1,
                  "NEEDLE",
                  {}},
        IndexCase{
            "an entry inside the line before", {"ab needle", "bbb"}, 2, 1, 3, 2, "NEEDLE", {2, 1}},
        IndexCase{
            "two entries for one stored line", {"a", "needle", "c"}, 3, 2, 0, 3, "NEEDLE", {3, 1}},
        IndexCase{
            "an entry back to the first line", {"needle x"}, 50, 1, 0, 2, "NEEDLE X", {50, 1}},
        // The test image fills the block behind the last line with blanks.
        IndexCase{"an entry behind the last carriage return", {}, 5, 100, 10, 1, "   ", {5, 1}}));

struct SeparatorCase {
  std::string pattern;
  uint8_t separator;
};

class SeparatorChoice : public testing::TestWithParam<SeparatorCase> {};

TEST_P(SeparatorChoice, IsCarriageReturnUnlessThePatternHoldsIt) {
  const SeparatorCase& c = GetParam();
  EXPECT_EQ(SeparatorFor(Counted(c.pattern)), c.separator);
}

INSTANTIATE_TEST_SUITE_P(Patterns, SeparatorChoice,
                         testing::Values(SeparatorCase{"", 13}, SeparatorCase{"NEEDLE", 13},
                                         SeparatorCase{std::string("A\rB", 3), 0},
                                         SeparatorCase{std::string("\r\0\x01", 3), 2}));

// ------------------------------------------------------------ random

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
      const unsigned at = std::uniform_int_distribution<unsigned>(0, text.size() - 1)(random);
      return text.substr(at, length(random));
    }
    case 1: {
      const std::string end = folded(n);
      const std::string start = folded(n + 1);
      const unsigned tail = std::min<unsigned>(end.size(), length(random));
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

class ChunkedAgainstLineByLine : public testing::TestWithParam<RandomCase> {};

TEST_P(ChunkedAgainstLineByLine, AgreesOnRandomManuscriptsAndPatterns) {
  const RandomCase& c = GetParam();
  std::mt19937 random(777 + c.compressed + 2 * c.scrambled);
  unsigned hits = 0;
  for (int round = 0; round < 12; ++round) {
    TestManuscript m;
    m.compressed = c.compressed;
    for (int i = 0; i < 400; ++i) {
      // Mostly short lines, so that chunks hold many of them; some long ones.
      m.lines.push_back(RandomStoredLine(random, i % 9 == 0 ? 250 : 12));
    }
    ManuscriptImage image = BuildImage(m);
    PatchFragmentCodes(image, random);
    if (c.scrambled) ScrambleLineIndex(image, random);
    BindImage(image);
    for (int p = 0; p < 25; ++p) {
      const std::string pattern = RandomPattern(random, 400);
      const unsigned first = std::uniform_int_distribution<unsigned>(1, 200)(random);
      const Hit expected = LineByLine(pattern, first, 400);
      hits += expected.position != 0;
      ASSERT_EQ(Chunked(pattern, first, 400), expected)
          << c.what << ", round " << round << ", pattern \"" << pattern << "\" from " << first;
      // Chunks of other sizes, so that every line is now and then a chunk's
      // first or last.
      ASSERT_EQ(Chunked(pattern, first, 400, {1, 7, 80, 3, 33}), expected)
          << c.what << ", round " << round << ", pattern \"" << pattern << "\" from " << first;
    }
  }
  EXPECT_GT(hits, 100u);  // the comparison covered hits, not only misses
}

INSTANTIATE_TEST_SUITE_P(Manuscripts, ChunkedAgainstLineByLine,
                         testing::Values(RandomCase{"compressed", 1, false},
                                         RandomCase{"uncompressed", 0, false},
                                         RandomCase{"compressed, scrambled index", 1, true},
                                         RandomCase{"uncompressed, scrambled index", 0, true}));

}  // namespace
