// The skip-table search against its rules: the leftmost occurrence, empty
// inputs, single bytes, repeated pattern bytes; and against a plain scan over
// many random texts and patterns.
#include "search/substring_search.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

namespace {

struct SearchCase {
  std::string text;
  std::string pattern;
  unsigned position;  // 1-based, 0 for none
};

std::ostream& operator<<(std::ostream& out, const SearchCase& c) {
  return out << "\"" << c.pattern << "\" in \"" << c.text << "\"";
}

class SkipTableSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(SkipTableSearch, GivesTheLeftmostPosition) {
  const SearchCase& c = GetParam();
  EXPECT_EQ(FindSubstring(Counted(c.text), Counted(c.pattern)), c.position)
      << "text \"" << c.text << "\" pattern \"" << c.pattern << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkipTableSearch,
    testing::Values(SearchCase{"", "A", 0}, SearchCase{"ABC", "", 0}, SearchCase{"", "", 0},
                    SearchCase{"XYZ", "Z", 3}, SearchCase{"ZZZ", "Z", 1}, SearchCase{"XYZ", "Q", 0},
                    SearchCase{"AB", "ABC", 0}, SearchCase{"ABC", "ABC", 1},
                    SearchCase{"XXABC", "ABC", 3},
                    // Two occurrences: the left one counts.
                    SearchCase{"ABCABC", "BC", 2},
                    // The last byte also occurs earlier in the pattern.
                    SearchCase{"AAAB", "AAB", 2}, SearchCase{"ABABABAC", "ABAC", 5},
                    // A window whose last byte matches but the rest does not.
                    SearchCase{"XBCYBC", "ABC", 0}, SearchCase{"CABCAB", "BCAB", 3},
                    // A shift by the rightmost earlier place, not the leftmost.
                    SearchCase{"ABCBDABCBE", "BCBE", 7}, SearchCase{"EEEEEEEEEX", "EEX", 8},
                    // Bytes from 128 up are ordinary bytes.
                    SearchCase{"a\x82\x90z", "\x90z", 3}, SearchCase{"\xff\xfe", "\xfe", 2}));

// A plain left-to-right comparison at every position.
unsigned PlainScan(const std::string& text, const std::string& pattern) {
  if (pattern.empty() || text.empty()) return 0;
  const size_t at = text.find(pattern);
  return at == std::string::npos ? 0 : static_cast<unsigned>(at + 1);
}

std::string RandomBytes(std::mt19937& random, unsigned length, const std::string& alphabet) {
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::string s;
  for (unsigned i = 0; i < length; ++i) s += alphabet[pick(random)];
  return s;
}

TEST(SkipTableSearchAgainstPlainScan, AgreesOnRandomTextsAndPatterns) {
  std::mt19937 random(20240511);
  // Small alphabets make many partial matches and repeated pattern bytes.
  const std::string alphabets[] = {"AB", "ABC", "ABCD \t", std::string("A\x80\xff\x01", 4)};
  unsigned hits = 0;
  for (int round = 0; round < 20000; ++round) {
    const std::string& alphabet = alphabets[round % 4];
    const unsigned textLength = std::uniform_int_distribution<unsigned>(0, 255)(random);
    const unsigned patternLength = std::uniform_int_distribution<unsigned>(0, 9)(random);
    std::string text = RandomBytes(random, textLength, alphabet);
    std::string pattern = RandomBytes(random, patternLength, alphabet);
    // Half the time take the pattern from the text, so that hits are common.
    if (round % 2 == 0 && textLength > patternLength) {
      const unsigned at =
          std::uniform_int_distribution<unsigned>(0, textLength - patternLength)(random);
      pattern = text.substr(at, patternLength);
    }
    const unsigned expected = PlainScan(text, pattern);
    hits += expected != 0;
    ASSERT_EQ(FindSubstring(Counted(text), Counted(pattern)), expected)
        << "text \"" << text << "\" pattern \"" << pattern << "\"";
  }
  EXPECT_GT(hits, 5000u);  // the comparison covered hits, not only misses
}

TEST(SkipTableSearchAgainstPlainScan, AgreesOnLongPatterns) {
  std::mt19937 random(7);
  for (unsigned round = 0; round < 2000; ++round) {
    const unsigned patternLength = std::uniform_int_distribution<unsigned>(10, 80)(random);
    std::string text = RandomBytes(random, 255, "AB");
    std::string pattern = RandomBytes(random, patternLength, "AB");
    if (round % 2 == 0) pattern = text.substr(255 - patternLength - round % 50, patternLength);
    ASSERT_EQ(FindSubstring(Counted(text), Counted(pattern)), PlainScan(text, pattern))
        << "text \"" << text << "\" pattern \"" << pattern << "\"";
  }
}

}  // namespace
