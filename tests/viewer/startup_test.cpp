// Start-up and shutdown: the first screen, the screen height, the display
// kind's attributes, the margin, and a fresh start on every run.
#include "viewer/startup.h"

#include <gtest/gtest.h>

#include "console/cursor.h"
#include "console/screen_writer.h"
#include "output/output_state.h"
#include "output/send_to_file.h"
#include "search/text_search.h"
#include "tests/support/grid_dump.h"
#include "tests/support/headless_reader.h"
#include "viewer/display/colour_schemes.h"
#include "viewer/display/line_range.h"
#include "viewer/display/viewer_state.h"

namespace {

using Edge = ScriptedEdge;

// One title is the boundary case: the session opens on the page as it does with none, yet the top
// bar already offers <M>enu.
TEST(StartUpTest, FirstScreenIsTheMenuOnlyWithTwoOrMoreTitles) {
  struct Case {
    std::vector<std::string> titles;
    bool menu;
  };
  const Case cases[] = {
      {{}, false}, {{"One"}, false}, {{"One", "Two"}, true}, {{"A", "B", "C"}, true}};
  for (const Case& c : cases) {
    Edge edge;
    TestManuscript m = TitledSections(c.titles);
    RunSession(edge, m);
    const size_t n = c.titles.size();
    if (c.menu) {
      EXPECT_EQ(RowText(1, 1, 1), "\xDA") << n << " titles: the menu's frame";
      EXPECT_TRUE(edge.presentedCursorVisible);
    } else {
      EXPECT_EQ(RowText(2, 1, 7), "Line 1 ") << n << " titles: the page";
      EXPECT_EQ(RowText(1, 65, 80), n == 0 ? "         <I>nfo " : " <I>nfo, <M>enu ");
      EXPECT_EQ(RowText(25, 1, 4), " L: ");
      EXPECT_FALSE(edge.presentedCursorVisible);
    }
  }
}

TEST(StartUpTest, ScreenRowsComeFromTheConsole) {
  for (uint8_t rows : std::initializer_list<uint8_t>{25, 43, 50}) {
    Edge edge;
    ReaderOptions options;
    options.rows = rows;
    RunSession(edge, NumberedLines(100), options);
    EXPECT_EQ(View().screenRows, rows);
    EXPECT_EQ(RowText(rows - 1, 1, 8), "Line " + std::to_string(rows - 2) + " ");
    EXPECT_EQ(RowText(rows, 1, 4), " L: ");
  }
}

TEST(StartUpTest, DisplayKindChoosesTheMarkingAttributes) {
  struct Case {
    bool colourDisplay;
    uint8_t scheme;
    TextAttribute found, prompt;
    uint8_t videoType;
    bool blinkWhileRunning;
  };
  // In these cases the scheme number matters only on the colour display: 0 and 7 give the prompts
  // 0x1F and 0x0F there, while 7 and 2 both give 0x0F without colour. The found attribute follows
  // the display kind alone.
  const Case cases[] = {
      {true, 0, 0x30, 0x1F, 3, false},
      {true, 7, 0x30, 0x0F, 3, false},
      {false, 7, 0x70, 0x0F, 1, true},
      {false, 2, 0x70, 0x0F, 1, true},
  };
  for (const Case& c : cases) {
    Edge edge;
    TestManuscript m = NumberedLines(40);
    m.schemeNumber = c.scheme;
    ReaderOptions options;
    options.colourDisplay = c.colourDisplay;
    RunSession(edge, m, options);
    EXPECT_EQ(TheViewer().foundAttribute, c.found);
    EXPECT_EQ(TheViewer().promptAttribute, c.prompt);
    EXPECT_EQ(TheConsole().videoType, c.videoType);
    EXPECT_EQ(TheConsole().blinkEnabled, c.blinkWhileRunning);
    EXPECT_EQ(CurrentAttribute(), TheViewer().bodyAttribute);
  }
}

TEST(StartUpTest, MarginStringHoldsTheMarginCutTo80) {
  struct Case {
    uint8_t margin;
    unsigned length;
  };
  // 80 is the last margin kept whole; 100 and 255, the largest value a uint8_t holds, are both cut
  // to 80 blanks.
  for (const Case& c : {Case{0, 0}, Case{5, 5}, Case{80, 80}, Case{100, 80}, Case{255, 80}}) {
    Edge edge;
    TestManuscript m = NumberedLines(10);
    m.leftMargin = c.margin;
    RunSession(edge, m);
    EXPECT_EQ(ToStdString(TheViewer().marginString), std::string(c.length, ' ')) << int{c.margin};
  }
}

TEST(StartUpTest, EveryRunStartsFromTheInitialState) {
  Edge first;
  first.Key(key::kEnd, true).Key(key::kTab).Type("F").Key(key::kIns, true).Type("Line 90");
  first.Key(key::kEnter).Key(key::kEnter);
  TestManuscript m = NumberedLines(100);
  RunSession(first, m);
  // The first run must really leave a search text, a moved line and insert mode off; otherwise the
  // checks after the second run could pass on state that was never disturbed.
  ASSERT_FALSE(TheSearch().searchText.empty());
  ASSERT_NE(View().currentLine, 1);
  ASSERT_FALSE(TheConsole().insertMode);
  // These four are set directly to values other than the ones expected after the second run, which
  // has no keys, so start-up itself must reset them.
  TheOutput().sendFileName = Counted("left.txt");
  TheViewer().range = {5, 9};
  TheOutput().pageLength = 20;
  TheViewer().menuSelection = 3;

  Edge second;
  RunSession(second, m);
  EXPECT_EQ(View().currentLine, 1);
  EXPECT_EQ(View().linesAbove, 0);
  EXPECT_EQ(View().shift, 0);
  EXPECT_EQ(View().lineCount, 100);
  EXPECT_TRUE(TheSearch().searchText.empty());
  EXPECT_FALSE(TheSearch().localScope);
  EXPECT_TRUE(TheOutput().sendFileName.empty());
  EXPECT_EQ(TheViewer().range.first, 1);
  EXPECT_EQ(TheViewer().range.last, 0);
  EXPECT_EQ(TheOutput().pageLength, 66);
  EXPECT_EQ(TheViewer().menuSelection, 1);
  EXPECT_TRUE(TheConsole().insertMode);
}

TEST(StartUpTest, StartingAttributeIsSavedWithoutItsBlinkBit) {
  Edge edge;
  ReaderOptions options;
  // 0x9E is 0x1E with the top bit, 0x80, set; the saved value must keep the colours and lose that
  // bit.
  options.startAttribute = 0x9E;
  edge.Type("q");
  SessionResult result = RunSession(edge, NumberedLines(10), options);
  ASSERT_TRUE(result.ended);
  EXPECT_EQ(TheViewer().savedAttribute, 0x1E);
  // Two characters stand for each cell in the dump, so the first 160 are the 80 cells of the top
  // row after the session has ended.
  EXPECT_EQ(AttributeDump().substr(0, 160), AttributeRun(0x1E, 80));
}

}  // namespace
