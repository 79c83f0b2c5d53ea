// The checking edge that the key fuzzer drives the reader through: a sound
// run breaks nothing and tells the main loop's reads from the others; each
// broken invariant is found at the next read.
#include "tests/support/checking_edge.h"

#include <gtest/gtest.h>

#include <string>

#include "console/cursor.h"
#include "console/keyboard.h"
#include "console/windows.h"
#include "tests/support/headless_reader.h"
#include "viewer/display/page_height.h"
#include "viewer/display/viewer_state.h"

namespace {

TEST(CheckingEdgeTest, ASoundRunBreaksNothingAndKnowsTheMainLoopsReads) {
  ScriptedEdge keys;
  keys.Key(key::kEsc);  // the section menu of start-up
  keys.Key(key::kPgDn, true).Key(key::kRight, true).Key(key::kTab);
  keys.Type("I").Key(key::kEsc);                          // the information box
  keys.Type("M").Key(key::kDown, true).Key(key::kEnter);  // the menu again, entry 2
  keys.Type("F").Type("Line 9").Key(key::kEnter).Type("G");
  keys.Type("q");
  TestManuscript m = SectionedLines(60, {1, 30});
  m.infoLines = {"About"};
  BindTestImage(m);
  CheckingEdge edge(keys, 25);

  SessionResult result = RunBoundReader(edge);

  EXPECT_TRUE(result.ended);
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(edge.violations.empty()) << edge.violations.front();
  EXPECT_EQ(keys.KeysLeft(), 0u);
  EXPECT_EQ(edge.reads, 19u);
  EXPECT_EQ(edge.mainLoopReads, 7u);  // PgDn, Right, Tab, I, M, F and q
}

TEST(CheckingEdgeTest, NewHeightsInEveryScreenBreakNothing) {
  ScriptedEdge keys;
  keys.Resize(12).Key(key::kEsc);                              // the section menu of start-up
  keys.Key(key::kEnd, true).Resize(40).Key(key::kPgUp, true);  // the page
  keys.Type("I").Resize(10).Key(key::kEsc);                    // the information box
  keys.Type("M").Resize(60).Key(key::kDown, true).Key(key::kEnter);
  keys.Type("F").Resize(24).Type("Line 50").Key(key::kEnter).Resize(11).Type("G");
  keys.Key(key::kEsc).Resize(255).Type("n").Resize(25).Type("q");
  TestManuscript m = SectionedLines(60, {1, 30});
  m.infoLines = {"About"};
  BindTestImage(m);
  CheckingEdge edge(keys, 25);

  SessionResult result = RunBoundReader(edge);

  EXPECT_TRUE(result.ended);
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(edge.violations.empty()) << edge.violations.front();
  EXPECT_EQ(keys.KeysLeft(), 0u);
  EXPECT_EQ(View().screenRows, 25);
  EXPECT_EQ(View().currentLine, 40);  // the hit on line 50 stays on row 12 through the heights
}

// The reader on its first page, one invariant broken, then a key read.
struct BrokenCase {
  const char* what;
  void (*breakIt)();
  std::string violation;
};

TEST(CheckingEdgeTest, EachBrokenInvariantIsFoundAtTheNextRead) {
  const BrokenCase cases[] = {
      {"view", [] { View().linesAbove = 4; }, "currentLine is not linesAbove + 1"},
      {"shift", [] { View().shift = 194; }, "the shift is past 193"},
      {"first line", [] { SetTopLine(51); },
       "the first line shown is not a line of the manuscript"},
      {"view rows", [] { View().screenRows = 24; }, "the view and the grid differ in rows"},
      {"grid", [] { TheConsole().cells.resize(24 * kRowBytes); },
       "the grid is not 80 columns by screenRows"},
      {"page height in the main loop",
       [] {
         TheViewer().mainLoopWaiting = true;
         TheConsole().terminalRows = 30;
         TakeTerminalHeightForView();  // 30 rows, but the edge said no such thing
       },
       "the page does not have the terminal's height in the main loop"},
      {"window in the main loop",
       [] {
         TheViewer().mainLoopWaiting = true;
         OpenWindow(8, 6, 72, 20, 15, 1, 1);
       },
       "a window is left open in the main loop"},
      {"cursor in the main loop",
       [] {
         TheViewer().mainLoopWaiting = true;
         ShowCursor();
       },
       "the cursor shows in the main loop"},
  };
  for (const BrokenCase& c : cases) {
    ScriptedEdge keys;
    keys.Type("x");
    CheckingEdge edge(keys, 25);
    StartOnFirstPage(edge, NumberedLines(50));
    c.breakIt();
    ReadKeyPress();
    ASSERT_EQ(edge.violations.size(), 1u) << c.what;
    EXPECT_EQ(edge.violations[0], c.violation) << c.what;
  }
}

TEST(CheckingEdgeTest, AWindowOutsideTheMainLoopIsNoFault) {
  ScriptedEdge keys;
  keys.Type("x");
  CheckingEdge edge(keys, 25);
  StartOnFirstPage(edge, NumberedLines(50));
  OpenWindow(8, 6, 72, 20, 15, 1, 1);
  ShowCursor();
  ReadKeyPress();
  EXPECT_TRUE(edge.violations.empty());
  EXPECT_EQ(edge.reads, 1u);
  EXPECT_EQ(edge.mainLoopReads, 0u);
}

}  // namespace
