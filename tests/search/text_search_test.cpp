// Find and Repeat on a headless reader: where a hit puts the view and which
// cells it marks, the failure messages, the progress figure, Esc at the text
// prompt, at the scope question and during the scan, the scope keys, and a
// Repeat that scans up to a range chosen since by an output command.
#include "search/text_search.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "console/cursor.h"
#include "console/keyboard.h"
#include "search/search_progress.h"
#include "tests/search/search_fixture.h"
#include "tests/support/grid_dump.h"
#include "viewer/display/bottom_row.h"
#include "viewer/display/line_range.h"
#include "viewer/display/page_display.h"
#include "viewer/display/viewer_state.h"

namespace {

constexpr uint8_t kBottomRow = 25;
constexpr TextAttribute kMessage = 0x0E;

std::vector<unsigned> Span(unsigned first, unsigned last) {
  std::vector<unsigned> columns;
  for (unsigned c = first; c <= last; ++c) columns.push_back(c);
  return columns;
}

bool ShowsStatusLine(uint8_t row = kBottomRow) {
  return RowText(row).rfind(" L: ", 0) == 0 && RowText(row).find("<F>ind") != std::string::npos;
}

// Every text row shows the line the view puts there, blank past the end.
void ExpectPageFrom(uint16_t topLine, unsigned lineCount, unsigned margin = 0) {
  for (uint8_t row = 2; row < kBottomRow; ++row) {
    const auto line = static_cast<unsigned>(topLine + row - 2);
    if (line > lineCount) {
      EXPECT_EQ(RowText(row), std::string(80, ' ')) << "row " << +row;
      continue;
    }
    const std::string start = std::string(margin, ' ') + "Line " + std::to_string(line) + " ";
    EXPECT_EQ(RowText(row).substr(0, start.size()), start) << "row " << +row;
  }
}

// ---------------------------------------------------------------- the hit

struct HitCase {
  unsigned line;
  unsigned topLine;
  uint8_t hitRow;
};

std::ostream& operator<<(std::ostream& out, const HitCase& c) {
  return out << "hit in line " << c.line;
}

class HitPlacement : public SearchTest, public testing::WithParamInterface<HitCase> {};

TEST_P(HitPlacement, PutsTheHitLineOnItsRowAndMarksTheFoundText) {
  const HitCase& c = GetParam();
  const std::string prefix = "Line " + std::to_string(c.line) + " ";
  TestManuscript m = LinesWith(623, {{c.line, prefix + "nEEDle here"}});
  m.leftMargin = 3;
  Start(m);
  Find("Needle", 'G');

  EXPECT_EQ(View().currentLine, c.topLine);
  EXPECT_EQ(View().linesAbove, c.topLine - 1);
  ExpectPageFrom(static_cast<uint16_t>(c.topLine), 623, 3);
  EXPECT_EQ(RowText(c.hitRow).substr(3, prefix.size() + 11), prefix + "nEEDle here");
  const auto first = static_cast<unsigned>(3 + prefix.size() + 1);
  EXPECT_EQ(ColumnsIn(c.hitRow, kFoundAttribute), Span(first, first + 5));
  EXPECT_EQ(TheSearch().repeatStartLine, c.line + 1);
  EXPECT_TRUE(ShowsStatusLine());
}

INSTANTIATE_TEST_SUITE_P(Lines, HitPlacement,
                         testing::Values(HitCase{7, 1, 8}, HitCase{10, 1, 11}, HitCase{11, 1, 12},
                                         HitCase{300, 290, 12},
                                         // The last line: the rows below it are blank.
                                         HitCase{623, 613, 12}));

struct MarkCase {
  const char* what;
  std::string line;
  uint8_t margin;
  uint8_t shift;
  std::string typed;
  std::vector<unsigned> marked;
};

std::ostream& operator<<(std::ostream& out, const MarkCase& c) {
  return out << c.what;
}

class MarkedCells : public SearchTest, public testing::WithParamInterface<MarkCase> {};

// Line 20 of 30 stands on row 12 after the hit.
TEST_P(MarkedCells, AreTheCellsThatShowTheFoundText) {
  const MarkCase& c = GetParam();
  TestManuscript m = LinesWith(30, {{20, c.line}});
  m.leftMargin = c.margin;
  Start(m);
  View().shift = c.shift;
  Find(c.typed, 'G');
  ASSERT_EQ(TheSearch().repeatStartLine, 21) << c.what;
  EXPECT_EQ(ColumnsIn(12, kFoundAttribute), c.marked) << c.what;
  // Nothing is marked on the rows around it (no run into the next row).
  EXPECT_TRUE(ColumnsIn(11, kFoundAttribute).empty()) << c.what;
  EXPECT_TRUE(ColumnsIn(13, kFoundAttribute).empty()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkedCells,
    testing::Values(
        MarkCase{"a word split by an attribute code", "a spl\x06it word", 0, 0, "split",
                 Span(3, 7)},
        MarkCase{"a tab compares as eight blanks", "x\ty", 0, 0, "x        y", Span(1, 10)},
        MarkCase{"a \"~\" before the hit takes no cell", "a~bc", 0, 0, "bc", Span(2, 3)},
        MarkCase{"margin and shift", "abcdefneedle", 2, 4, "needle", Span(5, 10)},
        MarkCase{"a hit starting in the part hidden by the shift",
                 "needle and more",
                 0,
                 4,
                 "needle",
                 {2}},
        MarkCase{"a hit running past column 80", std::string(76, 'x') + "needle", 0, 0, "needle",
                 Span(77, 80)}));

TEST_F(SearchTest, MarkedCellsKeepTheirCharacters) {
  TestManuscript m = LinesWith(30, {{20, "a spl\x06it word"}});
  Start(m);
  Find("split", 'G');
  EXPECT_EQ(RowText(12).substr(0, 12), "a split word");
}

// Row 12 is a text row from 13 screen rows on; on shorter screens the hit
// stands on the last text row, so the found line is always in view.
TEST_F(SearchTest, OnShortScreensTheHitStandsOnTheLastTextRow) {
  struct Case {
    uint8_t screenRows;
    uint16_t hitLine;
    uint16_t currentLine;
    uint8_t hitRow;
  };
  const Case cases[] = {
      {10, 50, 43, 9},  {10, 8, 1, 9},    {10, 9, 2, 9},   {10, 3, 1, 4},
      {12, 50, 41, 11}, {13, 50, 40, 12}, {13, 11, 1, 12}, {25, 11, 1, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << +c.screenRows << " rows, line " << c.hitLine);
    Start(LinesWith(100, {{c.hitLine, "needle"}}), c.screenRows);
    Find("needle", 'G');
    EXPECT_EQ(View().currentLine, c.currentLine);
    EXPECT_EQ(ColumnsIn(c.hitRow, kFoundAttribute), Span(1, 6));
    EXPECT_EQ(RowText(c.hitRow).substr(0, 6), "needle");
  }
}

// ---------------------------------------------------------------- Repeat

TEST_F(SearchTest, RepeatGoesOnAtTheNextLineAndSkipsFurtherHitsInTheHitLine) {
  Start(LinesWith(40, {{5, "needle needle"}, {9, "a needle"}}));
  Find("needle", 'G');
  EXPECT_EQ(ColumnsIn(6, kFoundAttribute), Span(1, 6));  // the leftmost one only

  Repeat();
  EXPECT_EQ(View().currentLine, 1);
  EXPECT_EQ(ColumnsIn(10, kFoundAttribute), Span(3, 8));
  EXPECT_TRUE(ColumnsIn(6, kFoundAttribute).empty());  // the page was drawn again

  Repeat();
  EXPECT_EQ(edge.frames.back().text.find("- Repeat (global) search unsuccessful -"), 20u);
  // A failure changes neither the view nor the page.
  EXPECT_EQ(View().currentLine, 1);
  EXPECT_EQ(TheSearch().repeatStartLine, 10);
  EXPECT_EQ(ColumnsIn(10, kFoundAttribute), Span(3, 8));
  EXPECT_TRUE(ShowsStatusLine());
}

struct FailureCase {
  const char* what;
  bool repeat;  // Find "needle" (hit in line 5), then Repeat
  char scope;
  std::string message;
};

std::ostream& operator<<(std::ostream& out, const FailureCase& c) {
  return out << c.what;
}

class FailureMessage : public SearchTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(FailureMessage, StandsCentredInYellowOnBlackDuringThePause) {
  const FailureCase& c = GetParam();
  TestManuscript m = LinesWith(40, {{5, "needle"}});
  m.sectionStarts = {1, 20};
  Start(m);
  if (c.repeat) {
    Find("needle", c.scope);
    Repeat();
  } else {
    Find("absent", c.scope);
  }
  EXPECT_EQ(edge.sleeps, std::vector<unsigned>{1500}) << c.what;
  // The last present came right before the pause.
  const BottomRowFrame& shown = edge.frames.back();
  const auto length = static_cast<unsigned>(c.message.size());
  const unsigned before = (80 - length) / 2;
  const unsigned after = 80 - before - length;
  EXPECT_EQ(shown.text, std::string(before, ' ') + c.message + std::string(after, ' ')) << c.what;
  EXPECT_EQ(shown.attributes, AttributeRun(kBodyAttribute, before) +
                                  AttributeRun(kMessage, length) +
                                  AttributeRun(kBodyAttribute, after))
      << c.what;
  EXPECT_EQ(View().currentLine, 1) << c.what;
  EXPECT_TRUE(ShowsStatusLine()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Messages, FailureMessage,
    testing::Values(
        FailureCase{"Find, global", false, 'G', "- Global search unsuccessful -"},
        FailureCase{"Find, local", false, 'L', "- Local search unsuccessful -"},
        FailureCase{"Repeat, global", true, 'G', "- Repeat (global) search unsuccessful -"},
        FailureCase{"Repeat, local", true, 'L', "- Repeat (local) search unsuccessful -"}));

TEST_F(SearchTest, FindWithAnEmptyTextScansTheRangeAndFails) {
  Start(NumberedLines(200));
  edge.Key(key::kEnter).Key('G');
  FindText();
  EXPECT_TRUE(TheSearch().searchText.empty());
  EXPECT_EQ(PollsSinceLastRead(), 2u);  // lines 80 and 160
  EXPECT_NE(edge.frames.back().text.find("- Global search unsuccessful -"), std::string::npos);
}

// ------------------------------------------------ Find, output range, Repeat

struct RangeCase {
  char answer;            // to the output range question
  unsigned secondRepeat;  // the line the second Repeat finds, 0 for none
};

std::ostream& operator<<(std::ostream& out, const RangeCase& c) {
  return out << "answer " << c.answer;
}

class RepeatAfterAnOutputRange : public SearchTest,
                                 public testing::WithParamInterface<RangeCase> {};

TEST_P(RepeatAfterAnOutputRange, ScansUpToThatRangesLastLine) {
  const RangeCase& c = GetParam();
  Start(LinesWith(400, {{300, "needle"}, {312, "needle"}, {320, "needle"}}));
  Find("needle", 'G');
  ASSERT_EQ(View().currentLine, 290);
  edge.Key(static_cast<uint8_t>(c.answer));
  ASSERT_TRUE(ChooseOutputRange());

  Repeat();  // line 312 is the screen range's last line
  EXPECT_EQ(TheSearch().repeatStartLine, 313);
  Repeat();
  if (c.secondRepeat != 0) {
    EXPECT_EQ(TheSearch().repeatStartLine, c.secondRepeat + 1);
    EXPECT_TRUE(edge.sleeps.empty());
  } else {
    EXPECT_EQ(TheSearch().repeatStartLine, 313);
    EXPECT_EQ(View().currentLine, 302);
    EXPECT_NE(edge.frames.back().text.find("- Repeat (global) search unsuccessful -"),
              std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, RepeatAfterAnOutputRange,
                         testing::Values(RangeCase{'C', 0}, RangeCase{'W', 320}));

// ---------------------------------------------------------------- progress

TEST_F(SearchTest, ProgressFigureAtLine80OfA623LineRangeIs13) {
  Start(NumberedLines(623));
  const std::string statusLine = RowText(kBottomRow);
  edge.millisecondsPerPoll = 50;  // a slow search: every keyboard test presents
  Find("absent", 'G');
  const std::vector<BottomRowFrame> progress = ProgressFrames();
  // One frame at each keyboard test (lines 80 to 560), before that line's figure.
  ASSERT_EQ(progress.size(), 7u);
  EXPECT_EQ(progress[0].text.substr(0, 18), " Searching (    ) ");
  EXPECT_EQ(progress[1].text.substr(0, 18), " Searching ( 13%) ");
  EXPECT_EQ(progress[1].attributes.substr(0, 36), AttributeRun(kPromptAttribute, 18));
  // The rest of the bottom row is not touched.
  EXPECT_EQ(progress[1].text.substr(18), statusLine.substr(18));
}

// The keyboard is tested at every 80th line whatever the time; the progress
// line reaches the screen at a keyboard test only when 50 ms have passed
// since the last frame (here the scope question's), showing the figure of
// the step before.
struct ProgressFrameCase {
  unsigned millisecondsPerTest;  // how long the scan takes from one test to the next
  std::vector<std::string> shown;
};

std::ostream& operator<<(std::ostream& out, const ProgressFrameCase& c) {
  return out << c.millisecondsPerTest << " ms from test to test";
}

class ProgressOnScreen : public SearchTest,
                         public testing::WithParamInterface<ProgressFrameCase> {};

TEST_P(ProgressOnScreen, IsPresentedOnlyWhenTimeHasPassed) {
  const ProgressFrameCase& c = GetParam();
  Start(NumberedLines(623));
  edge.millisecondsPerPoll = c.millisecondsPerTest;
  Find("absent", 'G');
  EXPECT_EQ(PollsSinceLastRead(), 7u);  // lines 80, 160, ..., 560
  std::vector<std::string> shown;
  for (const BottomRowFrame& frame : ProgressFrames()) shown.push_back(frame.text.substr(0, 18));
  EXPECT_EQ(shown, c.shown);
  // The failure message is presented before its pause all the same.
  EXPECT_NE(edge.frames.back().text.find("- Global search unsuccessful -"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, ProgressOnScreen,
    testing::Values(ProgressFrameCase{0, {}},
                    // Frames at lines 240 (60 ms) and 480 (120 ms).
                    ProgressFrameCase{20, {" Searching ( 26%) ", " Searching ( 64%) "}},
                    ProgressFrameCase{
                        60,
                        {" Searching (    ) ", " Searching ( 13%) ", " Searching ( 26%) ",
                         " Searching ( 38%) ", " Searching ( 51%) ", " Searching ( 64%) ",
                         " Searching ( 77%) "}}));

TEST_F(SearchTest, ARangeFrom90To159TakesNoProgressStep) {
  TestManuscript m = NumberedLines(300);
  m.sectionStarts = {1, 90, 160};
  Start(m);
  SetTopLine(100);
  Find("absent", 'L');
  EXPECT_EQ(TheViewer().range.first, 90);
  EXPECT_EQ(TheViewer().range.last, 159);
  EXPECT_EQ(PollsSinceLastRead(), 0u);
  EXPECT_TRUE(ProgressFrames().empty());
}

TEST_F(SearchTest, FindTakesTheProgressStepAtItsFirstLine) {
  TestManuscript m = LinesWith(300, {{85, "needle"}});
  m.sectionStarts = {1, 80};
  Start(m);
  SetTopLine(100);
  Find("needle", 'L');
  EXPECT_EQ(PollsSinceLastRead(), 1u);
  EXPECT_EQ(TheSearch().repeatStartLine, 86);
}

TEST_F(SearchTest, RepeatTakesNoProgressStepAtItsFirstLine) {
  Start(LinesWith(300, {{79, "needle"}, {85, "needle"}}));
  Find("needle", 'G');
  ASSERT_EQ(TheSearch().repeatStartLine, 80);
  const unsigned before = edge.polls;
  Repeat();
  EXPECT_EQ(edge.polls, before);
  EXPECT_EQ(View().currentLine, 75);
}

// ---------------------------------------------------------------- Esc

TEST_F(SearchTest, EscAtTheTextPromptChangesNothing) {
  Start(LinesWith(40, {{25, "needle"}, {30, "other"}}));
  Find("needle", 'G');
  const LineRange range = TheViewer().range;
  edge.frames.clear();
  edge.Type("other").Key(key::kEsc);
  FindText();
  EXPECT_EQ(ToStdString(TheSearch().searchText), "needle");
  EXPECT_EQ(ToStdString(TheSearch().pattern), "NEEDLE");
  EXPECT_EQ(TheSearch().repeatStartLine, 26);
  EXPECT_EQ(TheViewer().range.first, range.first);
  EXPECT_EQ(TheViewer().range.last, range.last);
  EXPECT_EQ(View().currentLine, 15);
  EXPECT_TRUE(ProgressFrames().empty());
  EXPECT_TRUE(edge.sleeps.empty());
  EXPECT_TRUE(ShowsStatusLine());
}

struct ScopeEscCase {
  bool localBefore;
  uint16_t first, last;  // the range set for the scope shown
  uint16_t repeatHit;    // the line the Repeat afterwards finds
};

std::ostream& operator<<(std::ostream& out, const ScopeEscCase& c) {
  return out << (c.localBefore ? "local" : "global");
}

class EscAtTheScopeQuestion : public SearchTest,
                              public testing::WithParamInterface<ScopeEscCase> {};

TEST_P(EscAtTheScopeQuestion, KeepsTheNewTextSetsTheRangeAndDoesNotScan) {
  const ScopeEscCase& c = GetParam();
  TestManuscript m = LinesWith(40, {{10, "word"}, {25, "word"}, {35, "word"}});
  m.sectionStarts = {1, 20, 30};
  Start(m);
  SetTopLine(22);
  TheSearch().localScope = c.localBefore;
  TheViewer().range = {3, 4};
  edge.Type("word").Key(key::kEnter).Key(key::kEsc);
  FindText();
  EXPECT_EQ(ToStdString(TheSearch().searchText), "word");
  EXPECT_EQ(ToStdString(TheSearch().pattern), "WORD");
  EXPECT_EQ(TheSearch().localScope, c.localBefore);
  EXPECT_EQ(TheViewer().range.first, c.first);
  EXPECT_EQ(TheViewer().range.last, c.last);
  EXPECT_TRUE(ProgressFrames().empty());
  EXPECT_TRUE(edge.sleeps.empty());
  EXPECT_EQ(View().currentLine, 22);
  EXPECT_TRUE(ShowsStatusLine());

  // The next Repeat uses the new text; before any hit it starts at the
  // range's first line.
  Repeat();
  EXPECT_EQ(TheSearch().repeatStartLine, c.repeatHit + 1);
}

INSTANTIATE_TEST_SUITE_P(Scopes, EscAtTheScopeQuestion,
                         testing::Values(ScopeEscCase{false, 1, 40, 10},
                                         ScopeEscCase{true, 20, 29, 25}));

TEST_F(SearchTest, EscDuringTheScanCancelsQuietly) {
  Start(LinesWith(623, {{500, "needle"}}));
  TheSearch().searchText = Counted("needle");
  TheSearch().pattern = Counted("NEEDLE");
  TheViewer().range = {1, 623};
  SetTopLine(50);
  DrawPage();
  // Line 80 throws a plain key away, line 160 an extended one with Esc's
  // code, line 240 meets the plain Esc.
  edge.Key('x').Key(key::kEsc, true).Key(key::kEsc);
  Repeat();
  EXPECT_EQ(edge.polls, 3u);
  EXPECT_EQ(edge.KeysLeft(), 0u);
  EXPECT_EQ(View().currentLine, 50);
  EXPECT_EQ(TheSearch().repeatStartLine, 0);
  EXPECT_TRUE(edge.sleeps.empty());
  EXPECT_TRUE(ShowsStatusLine());
  ExpectPageFrom(50, 623);
}

// The keyboard test at line 240 comes before line 240 is searched and after
// line 239 is: an Esc waiting there cancels a hit in line 240 itself, but
// not one in line 239, which also leaves the Esc unread.
struct EscEdgeCase {
  unsigned needleLine;
  unsigned polls;
  size_t keysLeft;
  uint16_t repeatStart;  // 0: cancelled, nothing found
};

std::ostream& operator<<(std::ostream& out, const EscEdgeCase& c) {
  return out << "needle in line " << c.needleLine;
}

class EscAtAKeyboardTest : public SearchTest, public testing::WithParamInterface<EscEdgeCase> {};

TEST_P(EscAtAKeyboardTest, CancelsBeforeThatLineIsSearched) {
  const EscEdgeCase& c = GetParam();
  Start(LinesWith(400, {{c.needleLine, "needle"}}));
  TheSearch().searchText = Counted("needle");
  TheSearch().pattern = Counted("NEEDLE");
  TheViewer().range = {1, 400};
  edge.Key('x').Key('y').Key(key::kEsc);
  Repeat();
  EXPECT_EQ(edge.polls, c.polls);
  EXPECT_EQ(edge.KeysLeft(), c.keysLeft);
  EXPECT_EQ(TheSearch().repeatStartLine, c.repeatStart);
}

INSTANTIATE_TEST_SUITE_P(Lines, EscAtAKeyboardTest,
                         testing::Values(EscEdgeCase{240, 3, 0, 0}, EscEdgeCase{239, 2, 1, 240},
                                         EscEdgeCase{241, 3, 0, 0}));

// ---------------------------------------------------------------- questions

struct ScopeCase {
  const char* what;
  bool localBefore;
  std::vector<KeyPress> keys;
  bool local;
};

std::ostream& operator<<(std::ostream& out, const ScopeCase& c) {
  return out << c.what;
}

class ScopeQuestion : public SearchTest, public testing::WithParamInterface<ScopeCase> {};

TEST_P(ScopeQuestion, TakesGLEnterAndIgnoresOtherKeys) {
  const ScopeCase& c = GetParam();
  TestManuscript m = LinesWith(150, {{70, "word"}});
  m.sectionStarts = {1, 50, 100};
  Start(m);
  SetTopLine(60);
  TheSearch().localScope = c.localBefore;
  edge.Type("word").Key(key::kEnter);
  for (const KeyPress& key : c.keys) edge.Key(key.code, key.extended);
  FindText();
  EXPECT_EQ(edge.KeysLeft(), 0u) << c.what;
  EXPECT_EQ(TheSearch().localScope, c.local) << c.what;
  EXPECT_EQ(TheViewer().range.first, c.local ? 50 : 1) << c.what;
  EXPECT_EQ(TheViewer().range.last, c.local ? 99 : 150) << c.what;
  EXPECT_EQ(TheSearch().repeatStartLine, 71) << c.what;
  EXPECT_FALSE(CursorVisible()) << c.what;

  // While the question waited: its text, the scope shown, the cursor on it.
  const std::string question =
      std::string(" <G>lobal or <L>ocal search? ") + (c.localBefore ? "L " : "G ");
  bool asked = false;
  for (const BottomRowFrame& frame : edge.frames) {
    if (frame.text.rfind(question, 0) != 0) continue;
    asked = true;
    EXPECT_EQ(frame.attributes.substr(0, 62), AttributeRun(kPromptAttribute, 31)) << c.what;
    EXPECT_EQ(frame.cursorColumn, 30) << c.what;
    EXPECT_TRUE(frame.cursorVisible) << c.what;
  }
  EXPECT_TRUE(asked) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ScopeQuestion,
    testing::Values(ScopeCase{"l", false, {{'l', false}}, true},
                    ScopeCase{"L", false, {{'L', false}}, true},
                    ScopeCase{"g", true, {{'g', false}}, false},
                    ScopeCase{"Enter keeps local", true, {{key::kEnter, false}}, true},
                    ScopeCase{"Enter keeps global", false, {{key::kEnter, false}}, false},
                    ScopeCase{"F1, x and an extended code equal to L are ignored",
                              false,
                              {{key::kF1, true}, {'x', false}, {'L', true}, {'l', false}},
                              true}));

TEST_F(SearchTest, UpOrDownEndsTheTextPromptLikeEnter) {
  for (uint8_t arrow : {key::kUp, key::kDown}) {
    Start(LinesWith(40, {{30, "needle"}}));
    edge.Type("needle").Key(arrow, true).Key('G');
    FindText();
    EXPECT_EQ(TheSearch().repeatStartLine, 31) << "arrow " << +arrow;
    EXPECT_EQ(View().currentLine, 20) << "arrow " << +arrow;
  }
}

}  // namespace
