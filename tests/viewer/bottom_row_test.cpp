// The bottom-row helpers: writing at the cursor, centring, the message that
// waits for a plain Esc, and the text prompt with its ending key.
#include "viewer/display/bottom_row.h"

#include <gtest/gtest.h>

#include <optional>

#include "console/cursor.h"
#include "console/screen_writer.h"
#include "tests/support/grid_dump.h"
#include "tests/support/headless_reader.h"
#include "viewer/display/colour_schemes.h"
#include "viewer/display/status_lines.h"
#include "viewer/display/viewer_state.h"

namespace {

TEST(WriteAtCursorTest, WritesInTheCurrentAttributeAndMovesBehind) {
  ScriptedEdge edge;
  StartHeadlessReader(edge, NumberedLines(5));
  // Arguments are column, then row: three characters from column 5 fill 5 to 7, so the cursor ends
  // in column 8. The text read back from 4 to 8 takes in a blank on each side.
  MoveCursor(5, 3);
  CurrentAttribute() = 0x4E;
  WriteAtCursor(Counted("abc"));
  EXPECT_EQ(RowText(3, 4, 8), " abc ");
  EXPECT_EQ(RowAttributes(3, 5, 7), AttributeRun(0x4E, 3));
  EXPECT_EQ(CursorColumn(), 8);
  EXPECT_EQ(CursorRow(), 3);
}

TEST(WriteCentredTest, CentresBetweenTheColumnsAndStopsAtColumn80) {
  struct Case {
    uint8_t left, right;
    std::string text;
    // Counted from 1, so the expected row is filled from expectedStart - 1.
    uint8_t expectedStart;
    // Smaller than the text's length only where column 80 cuts it.
    unsigned written;
  };
  // The start is left plus half the spare columns, rounded down. From 23 to 64 there are 42
  // columns; 12 characters leave 30 spare, and 23 + 15 = 38. From 10 to 14, two characters leave 3
  // spare, and 10 + 1 = 11.
  const Case cases[] = {
      {1, 80, std::string(25, 'x'), 28, 25},
      {1, 80, std::string(80, 'x'), 1, 80},
      {23, 64, std::string(12, 'x'), 38, 12},
      {23, 64, std::string(42, 'x'), 23, 42},
      {10, 20, std::string(30, 'x'), 10, 30},  // wider than the range: from the left, whole
      {10, 13, "ab", 11, 2},
      {10, 14, "ab", 11, 2},                  // the odd column goes to the right
      {75, 76, std::string(10, 'x'), 75, 6},  // cut at column 80
  };
  // The whole row is compared, so row 5 must be blank before each write; every case starts a
  // reader of its own.
  for (const Case& c : cases) {
    ScriptedEdge edge;
    StartHeadlessReader(edge, NumberedLines(5));
    WriteCentred(c.left, c.right, 5, 0x1E, Counted(c.text));
    std::string expected(80, ' ');
    expected.replace(c.expectedStart - 1, c.written, c.text.substr(0, c.written));
    EXPECT_EQ(RowText(5), expected) << int{c.left} << ".." << int{c.right} << " " << c.text;
    EXPECT_EQ(
        RowAttributes(5, c.expectedStart, static_cast<uint8_t>(c.expectedStart + c.written - 1)),
        AttributeRun(0x1E, c.written));
    EXPECT_EQ(RowText(6), std::string(80, ' ')) << "nothing goes on to the next row";
  }
}

TEST(ShowMessageUntilEscTest, OnlyAPlainEscEndsIt) {
  ScriptedEdge edge;
  StartHeadlessReader(edge, NumberedLines(50));
  DrawStatusBars();
  // Taken before the message covers the row, to compare with afterwards.
  std::string statusLine = RowText(25);
  // The first five keys must be passed over, an Esc with the extended flag among them. Only the
  // Esc without the flag ends the wait, and "z" stays queued.
  edge.Key(key::kEnter).Type("xQ").Key(key::kEsc, true).Key(key::kF1, true);
  edge.Key(key::kEsc).Type("z");
  ShowMessageUntilEsc(Counted("Cannot create"));
  EXPECT_EQ(edge.KeysLeft(), 1u) << "the key after Esc is left for the caller";
  const std::string shown = "  Cannot create.  Press Esc.  ";
  // presentedCells still holds the picture from the wait, while the plain RowText reads the grid
  // after the status line has come back.
  EXPECT_EQ(RowText(edge.presentedCells, 25), shown + statusLine.substr(shown.size()));
  EXPECT_EQ(RowAttributes(edge.presentedCells, 25, 1, 30),
            AttributeRun(TheViewer().promptAttribute, 30));
  EXPECT_EQ(RowText(25), statusLine) << "the status line is drawn again";
}

TEST(ShowMessageUntilEscTest, LongMessageIsCutAtColumn80) {
  ScriptedEdge edge;
  StartHeadlessReader(edge, NumberedLines(50));
  DrawStatusBars();
  std::string topBar = RowText(1);
  std::string message(90, 'm');
  edge.Key(key::kEsc);
  ShowMessageUntilEsc(Counted(message));
  // Two blanks and 78 of the 90 characters fill the row, which leaves no room for the "Press Esc."
  // ending.
  EXPECT_EQ(RowText(edge.presentedCells, 25), "  " + std::string(78, 'm'));
  EXPECT_EQ(RowText(edge.presentedCells, 1), topBar) << "nothing spills onto another row";
}

TEST(AskTextTest, ReturnsTheTextOrNothingAfterEsc) {
  struct Case {
    // Key code and extended flag, as Key takes them.
    std::vector<std::pair<uint8_t, bool>> keys;
    std::optional<std::string> result;
  };
  // The first typed character replaces the offered "old", giving "ab" and not "oldab". Up and Down
  // end the prompt as Enter does, and Down alone returns the offered text unchanged.
  const Case cases[] = {
      {{{'a', false}, {'b', false}, {key::kEnter, false}}, "ab"},
      {{{'a', false}, {key::kEsc, false}}, std::nullopt},
      {{{'a', false}, {key::kUp, true}}, "a"},
      {{{key::kDown, true}}, "old"},
  };
  for (const Case& c : cases) {
    ScriptedEdge edge;
    StartHeadlessReader(edge, NumberedLines(50));
    ApplyScheme(5);
    DrawStatusBars();
    std::string statusLine = RowText(25);
    for (auto [code, extended] : c.keys) edge.Key(code, extended);
    const std::optional<CountedString> result = AskText(Counted("Find:"), Counted("old"));
    // Keeps no answer (Esc) distinct from an empty text.
    const std::optional<std::string> text =
        result ? std::optional<std::string>(ToStdString(*result)) : std::nullopt;
    EXPECT_EQ(text, c.result);
    // While waiting the prompt stood on the bottom row behind one blank.
    EXPECT_EQ(RowText(edge.presentedCells, 25, 1, 6), " Find:");
    EXPECT_EQ(RowText(25), statusLine) << "both status lines drawn again";
    // Checked in every case, so Esc must restore the cursor and attribute just as an accepted text
    // does.
    EXPECT_FALSE(CursorVisible());
    EXPECT_EQ(CurrentAttribute(), TheViewer().bodyAttribute);
  }
}

}  // namespace
