// Filling words into lines: the width is kept unless a single word is wider,
// words are never split, spaces between words are kept on a line and dropped
// at a break, and emphasis that runs across a break is closed at the end of
// the line and opened again at the start of the next.
#include "binder/paragraph_fill.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binder/source_extractor.h"
#include "binder/source_text.h"

namespace {

// Words and lines are written in the native inline notation ({b}, {/i}, ...).
LineBytes Bytes(const std::string& notation) {
  Diagnostics ignored;
  return ConvertSourceText(notation, 1, 1, TextKind::kArgument, ignored).bytes;
}

std::vector<std::string> Notation(const std::vector<LineBytes>& lines) {
  std::vector<std::string> out;
  for (const LineBytes& line : lines) out.push_back(SourceTextOf(line, false));
  return out;
}

struct FillCase {
  std::string name;
  std::vector<std::string> words;  // each after one space; "\n" in front forces a break
  unsigned width;
  std::vector<std::string> lines;
  bool tildesShown = true;  // as in every Markdown book
};

class Filling : public testing::TestWithParam<FillCase> {};

TEST_P(Filling, GivesTheExpectedLines) {
  std::vector<FillWord> words;
  for (std::string w : GetParam().words) {
    bool forced = !w.empty() && w[0] == '\n';
    words.push_back({Bytes(forced ? w.substr(1) : w), 1, forced});
  }
  EXPECT_EQ(Notation(FillWords(words, GetParam().width, GetParam().tildesShown)), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Filling,
    testing::Values(
        FillCase{"NothingGivesNoLine", {}, 10, {}},
        FillCase{"FitsExactly", {"aaaa", "bbbbb"}, 10, {"aaaa bbbbb"}},
        FillCase{"OneOver", {"aaaa", "bbbbbb"}, 10, {"aaaa", "bbbbbb"}},
        FillCase{
            "LongWordStandsAlone", {"a", "bbbbbbbbbbbbbb", "c"}, 10, {"a", "bbbbbbbbbbbbbb", "c"}},
        FillCase{"ForcedBreak", {"a", "\nb", "c"}, 10, {"a", "b c"}},
        FillCase{
            "CodesTakeNoColumn", {"{b}aaaa{/b}", "{i}bbbbb{/i}"}, 10, {"{b}aaaa{/b} {i}bbbbb{/i}"}},
        FillCase{"TabIsEightColumns", {"a\tb", "c"}, 12, {"a\tb c"}},
        FillCase{"TabIsEightColumnsOver", {"a\tb", "c"}, 11, {"a\tb", "c"}},
        FillCase{"HiddenTildeTakesNoColumn", {"a{~}b", "ccccccc"}, 10, {"a{~}b ccccccc"}, false},
        FillCase{"ShownTildeTakesOne", {"a{~}b", "ccccccc"}, 10, {"a{~}b", "ccccccc"}},
        FillCase{"EmphasisClosedAndReopened",
                 {"{b}one", "two", "three{/b}", "four"},
                 8,
                 {"{b}one two{/b}", "{b}three{/b}", "four"}},
        FillCase{"TwoEmphasesClosedInReverse",
                 {"{b}{i}one", "two{/i}{/b}"},
                 4,
                 {"{b}{i}one{/i}{/b}", "{b}{i}two{/i}{/b}"}},
        FillCase{"ClosedEmphasisIsNotReopened", {"{u}one{/u}", "two"}, 4, {"{u}one{/u}", "two"}},
        FillCase{"StrayOffCodeChangesNothing", {"one{/b}", "two"}, 4, {"one{/b}", "two"}},
        FillCase{"WidthOne", {"a", "b"}, 1, {"a", "b"}}),
    [](const auto& param_info) { return param_info.param.name; });

TEST(Filling, SplitKeepsTheSpacesBetweenWords) {
  std::vector<FillWord> words = SplitIntoWords(Bytes("  one  two three  "));
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[1].spaceBefore, 2u);
  EXPECT_EQ(words[2].spaceBefore, 1u);
  EXPECT_EQ(Notation(FillWords(words, 80)), std::vector<std::string>{"one  two three"});
  // Spaces at a break are dropped.
  EXPECT_EQ(Notation(FillWords(words, 8)), (std::vector<std::string>{"one  two", "three"}));
}

TEST(Filling, WidthAndLengthCountDifferently) {
  LineBytes line = Bytes("{b}a\t{~}b{/b}");
  EXPECT_EQ(DisplayWidth(line, false), 10u);  // codes and a hidden "~" take no column
  EXPECT_EQ(DisplayWidth(line), 11u);         // a shown "~" takes one
  EXPECT_EQ(ExpandedLength(line), 13u);       // but are characters of the plain text
}

}  // namespace
