// The range question: which lines each answer gives, the keys it ignores, and
// what it leaves on the screen.
#include <gtest/gtest.h>

#include "console/cursor.h"
#include "tests/output/output_fixture.h"
#include "tests/support/grid_dump.h"
#include "viewer/display/bottom_row.h"
#include "viewer/display/line_range.h"
#include "viewer/display/viewer_state.h"

namespace {

// The prompt is 67 characters long and its default answer, the S before the last blank, stands in
// column 66; the checks on the waiting row and its cursor depend on both numbers.
constexpr char kPrompt[] = " <W>hole manuscript, <S>ection only, or s<C>reen only ? (or Esc) S ";

struct RangeCase {
  // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
  // digits and underscores.
  const char* name;
  std::vector<uint16_t> sectionStarts;
  unsigned lineCount;
  uint16_t topLine;
  uint8_t key;
  uint16_t first;
  uint16_t last;
};

class RangeAnswerTest : public OutputTest, public testing::WithParamInterface<RangeCase> {};

TEST_P(RangeAnswerTest, SetsTheRangeOfTheAnswer) {
  const RangeCase& c = GetParam();
  TestManuscript manuscript = NumberedLines(c.lineCount);
  manuscript.sectionStarts = c.sectionStarts;
  Start(manuscript);
  SetTopLine(c.topLine);
  // The key is queued first, because the question does not return until it has an answer.
  edge.Key(c.key);

  EXPECT_TRUE(ChooseOutputRange());

  EXPECT_EQ(TheViewer().range.first, c.first);
  EXPECT_EQ(TheViewer().range.last, c.last);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RangeAnswerTest,
    testing::Values(RangeCase{"Whole", {1, 10, 20}, 30, 12, 'W', 1, 30},
                    RangeCase{"Section", {1, 10, 20}, 30, 12, 'S', 10, 19},
                    RangeCase{"LowerCaseSection", {1, 10, 20}, 30, 12, 's', 10, 19},
                    RangeCase{"EnterIsSection", {1, 10, 20}, 30, 12, '\r', 10, 19},
                    RangeCase{"LastSection", {1, 10, 20}, 30, 25, 'S', 20, 30},
                    RangeCase{"EnterWithoutSections", {}, 100, 40, '\r', 1, 100},
                    RangeCase{"SectionWithoutSections", {}, 100, 40, 's', 1, 100},
                    RangeCase{"ScreenOfTwentyThreeRows", {}, 100, 40, 'C', 40, 62},
                    RangeCase{"ScreenAtTheEnd", {1, 10, 20}, 30, 12, 'c', 12, 30},
                    RangeCase{"ScreenPastTheEnd", {}, 30, 30, 'C', 30, 30}),
    [](const testing::TestParamInfo<RangeCase>& param_info) { return param_info.param.name; });

TEST_F(OutputTest, ScreenRangeFollowsTheScreenHeight) {
  Start(NumberedLines(200), 40);
  edge.Key('C');
  EXPECT_TRUE(ChooseOutputRange());
  EXPECT_EQ(TheViewer().range.first, 1);
  EXPECT_EQ(TheViewer().range.last, 38);
}

// The screen range is what the user sees when answering: on a terminal
// lowered while the question stands, the text rows above its bottom line;
// on a taller one, all of the question's page.
TEST_F(OutputTest, ScreenRangeIsWhatTheTerminalShowsWhenAnswered) {
  // The range has two lines fewer than the terminal has rows, and at most the 23 of the question's
  // page: 20 rows give 18 lines, 23 to 40, and 40 rows give 23 to 45.
  const struct {
    uint8_t rows;
    uint16_t last;
  } cases[] = {{20, 40}, {12, 32}, {10, 30}, {40, 45}, {9, 45}};  // 9: passed over
  for (const auto& c : cases) {
    Start(NumberedLines(200));
    SetTopLine(23);
    // The resize is queued ahead of the key so that it arrives while the question is waiting.
    edge.Resize(c.rows).Key('C');
    EXPECT_TRUE(ChooseOutputRange());
    EXPECT_EQ(TheViewer().range.first, 23) << +c.rows << " rows";
    EXPECT_EQ(TheViewer().range.last, c.last) << +c.rows << " rows";
  }
}

TEST_F(OutputTest, RangeQuestionWaitsWithTheCursorOnTheDefault) {
  Start(NumberedLines(50));
  const std::string statusRow = RowText(25);
  edge.Key(key::kF1, true).Key(key::kDown, true).Key('x').Key('W');

  EXPECT_TRUE(ChooseOutputRange());

  ASSERT_FALSE(edge.frames.empty());
  const BottomRowFrame& waiting = edge.frames.front();
  EXPECT_EQ(waiting.text.substr(0, 67), kPrompt);
  // The rest of the row is not cleared by the question.
  EXPECT_EQ(waiting.text.substr(67), statusRow.substr(67));
  EXPECT_EQ(waiting.cursorColumn, 66);
  EXPECT_TRUE(waiting.cursorVisible);
  // An empty queue shows that the three keys before W were read and ignored.
  EXPECT_EQ(edge.KeysLeft(), 0u);
  EXPECT_EQ(TheViewer().range.last, 50);
  EXPECT_EQ(RowText(25), statusRow);
  EXPECT_FALSE(CursorVisible());
}

TEST_F(OutputTest, EscLeavesTheRangeAndRedrawsTheStatusLine) {
  Start(NumberedLines(50));
  const std::string statusRow = RowText(25);
  const std::string statusColours = RowAttributes(25);
  // No answer could give 7 to 9 here, so finding it afterwards shows that Esc left the range
  // alone.
  TheViewer().range = {7, 9};
  edge.Key(key::kEsc);

  EXPECT_FALSE(ChooseOutputRange()) << "Esc is no answer";

  EXPECT_EQ(TheViewer().range.first, 7);
  EXPECT_EQ(TheViewer().range.last, 9);
  EXPECT_EQ(RowText(25), statusRow);
  EXPECT_EQ(RowAttributes(25), statusColours);
}

}  // namespace
