// Wrapping native lines: with @wrap (or --wrap) a line wider than the page is
// filled into several, its leading blanks in front of each; without it such
// a line is a warning, and a line past the 255 cut is an error either way
// unless wrapping makes it fit.
#include "binder/line_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binder/image_writer.h"
#include "binder/paragraph_fill.h"
#include "binder/source_extractor.h"
#include "binder/source_parser.h"
#include "tests/binder/binder_fixture.h"

namespace {

// Feeds lines of counted words to the native parser and checks where they break, what each piece
// keeps and which messages appear. The helper here makes words of two columns with one blank
// between, so 30 words are 30 * 3 - 1 = 89 columns. Most checks go through the source text, read
// back in native notation, while BindWith runs the same parse and write steps with options given
// from outside the text.
std::string Words(unsigned count) {
  std::string out;
  for (unsigned i = 0; i < count; ++i) out += (i ? " w" : "w") + std::to_string(i % 10);
  return out;
}

std::vector<std::string> LinesOf(const BoundSource& source) {
  std::vector<std::string> out;
  for (const SourceTextLine& line : source.lines) out.push_back(SourceTextOf(line.bytes, false));
  return out;
}

// Both steps add to one diagnostics list, so the messages are formatted last. The name "src" is
// what the expected places begin with.
BindOutcome BindWith(const std::string& text, const SourceOptions& options) {
  BindOutcome outcome;
  outcome.source = ParseSource(text, outcome.diagnostics, options);
  outcome.written =
      WriteImage(outcome.source, *outcome.image, outcome.statistics, outcome.diagnostics);
  outcome.messages = FormatDiagnostics("src", outcome.diagnostics);
  return outcome;
}

TEST(LineWrap, WideLinesAreFilledAtTheMarginsPage) {
  // 30 words of 2 columns: 89 columns; the page is 76 with margin 4, which
  // takes 25 of them.
  BindOutcome o = BindText("@wrap\n@margin 4\n" + Words(30) + "\nshort\n");
  EXPECT_EQ(o.messages, "");
  // 25 words are 74 columns and a 26th would make 77, one more than the page has. The second piece
  // starts again at w5 because the digits repeat after ten words.
  EXPECT_EQ(LinesOf(o.source), (std::vector<std::string>{Words(25), "w5 w6 w7 w8 w9", "short"}));
  ASSERT_EQ(o.source.lines.size(), 3u);
  // Both pieces keep the number of the source line they came from, so a later message can still
  // name the right place.
  EXPECT_EQ(o.source.lines[0].sourceLine, 3u);
  EXPECT_EQ(o.source.lines[1].sourceLine, 3u);
  EXPECT_EQ(o.source.lines[2].sourceLine, 4u);
}

TEST(LineWrap, LeadingBlanksIndentEveryPieceAndEmphasisIsCarried) {
  // The words alone are 74 columns and would fit the page of 80. The two pieces expected below
  // come about because the blanks, with the tab, count towards the width.
  BindOutcome o = BindText("@wrap\n  \t{i}" + Words(25) + "{/i}\n");
  EXPECT_EQ(o.messages, "");
  std::vector<std::string> lines = LinesOf(o.source);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 6), "  \t{i}");
  EXPECT_EQ(lines[0].substr(lines[0].size() - 4), "{/i}");
  EXPECT_EQ(lines[1].substr(0, 6), "  \t{i}");
  for (const SourceTextLine& line : o.source.lines) EXPECT_LE(DisplayWidth(line.bytes), 80u);
}

TEST(LineWrap, SectionsMoveWithTheirLines) {
  BindOutcome o = BindText("@wrap\n" + Words(60) + "\n@section Two\nsecond\n");
  ASSERT_TRUE(o.written) << o.messages;
  ASSERT_EQ(o.header().sectionCount(), 1);
  // 60 words are 179 columns and need at least three pieces, so the section's first line must move
  // on from 2. Section lines count from 1 here, which makes the last line's number equal to the
  // number of lines.
  EXPECT_EQ(o.header().sectionFirstLine(1), o.source.lines.size());
  EXPECT_EQ(SourceTextOf(o.source.lines.back().bytes, false), "second");
}

TEST(LineWrap, WithoutWrapAWideLineIsAWarningAndCheckCountsIt) {
  BindOutcome o = BindText("fits\n" + Words(30) + "\n" + Words(40) + "\n");
  EXPECT_FALSE(o.diagnostics.HasErrors());
  EXPECT_EQ(o.diagnostics.WarningCount(), 2u);
  // Column 81 is the first one past the page, not the start of the line.
  EXPECT_NE(o.messages.find("src:2:81: warning: the line is 89 columns wide, wider than the page "
                            "of 80"),
            std::string::npos)
      << o.messages;
  EXPECT_EQ(o.statistics.wideLines, 2u);
  EXPECT_EQ(o.statistics.firstWideLine, 2u);
  // The wide lines are reported but not split.
  EXPECT_EQ(o.source.lines.size(), 3u);
}

TEST(LineWrap, ALongLineIsWrappedRatherThanCut) {
  std::string line = Words(100);  // 399 characters
  BindOutcome cut = BindText(line + "\n");
  EXPECT_TRUE(cut.diagnostics.HasErrors());
  BindOutcome wrapped = BindText("@wrap\n" + line + "\n");
  EXPECT_EQ(wrapped.messages, "");
  std::string joined;
  // The words have single blanks between them, so joining the pieces with one blank must give back
  // the source line exactly.
  for (const std::string& piece : LinesOf(wrapped.source))
    joined += (joined.empty() ? "" : " ") + piece;
  EXPECT_EQ(joined, line);  // nothing lost
}

TEST(LineWrap, AWordPastTheCutIsAnErrorEvenWrapped) {
  BindOutcome o = BindText("@wrap\nshort " + std::string(300, 'x') + "\n");
  EXPECT_TRUE(o.diagnostics.HasErrors());
  // Filling breaks at blanks, so a word of 300 characters cannot be brought under the cut. The
  // place is the start of the line, although the word itself begins at column 7.
  EXPECT_NE(o.messages.find("src:2:1: a word of this line is so long"), std::string::npos)
      << o.messages;
}

TEST(LineWrap, OptionsWrapAtTheirWidthAndWidthMustFitThePage) {
  SourceOptions options;
  // The text has no @wrap, so the option alone turns wrapping on. The 74 columns then need two
  // lines of at most 40.
  options.wrap = true;
  options.width = 40;
  BindOutcome o = BindWith(Words(25) + "\n", options);
  EXPECT_EQ(o.messages, "");
  for (const SourceTextLine& line : o.source.lines) EXPECT_LE(DisplayWidth(line.bytes), 40u);
  EXPECT_EQ(o.source.lines.size(), 2u);

  options.width = 79;
  BindOutcome tooWide = BindWith("@margin 2\nx\n", options);
  // The width comes from the options and has no place in the source, so the message stands at 1:1.
  EXPECT_NE(tooWide.messages.find("src:1:1: --width 79 is wider than the page, which has 78 "
                                  "columns with a margin of 2"),
            std::string::npos)
      << tooWide.messages;
}

TEST(LineWrap, WrapTakesNoArgument) {
  BindOutcome o = BindText("@wrap yes\nx\n");
  // Column 7 is where the unwanted argument starts, after "@wrap" and a blank.
  EXPECT_NE(o.messages.find("src:1:7: @wrap takes no argument"), std::string::npos) << o.messages;
}

}  // namespace
