// The page: text rows drawn from the view, emphasis colours, blank rows past
// the end, and the one-line moves done by scrolling the text rows only.
#include "viewer/display/page_display.h"

#include <gtest/gtest.h>

#include "console/console_output.h"
#include "tests/support/grid_dump.h"
#include "tests/support/headless_reader.h"
#include "viewer/display/colour_schemes.h"
#include "viewer/display/status_lines.h"
#include "viewer/display/viewer_state.h"

namespace {

// Fills a text out to a full 80-column row. The text must not be longer than 80, since the
// unsigned subtraction would wrap round.
std::string Padded(const std::string& text) {
  return text + std::string(80 - text.size(), ' ');
}

TEST(DrawPageTest, TextRowsShowTheLinesBelowTheFirstOne) {
  struct Case {
    uint8_t rows;
    uint16_t topLine;
    unsigned lines;
  };
  const Case cases[] = {{25, 1, 100}, {25, 40, 100}, {50, 1, 100}, {25, 90, 100}};
  for (const Case& c : cases) {
    ScriptedEdge edge;
    StartHeadlessReader(edge, NumberedLines(c.lines), WithRows(c.rows));
    SetTopLine(c.topLine);
    DrawPage();
    for (unsigned row = 2; row < c.rows; ++row) {
      unsigned line = c.topLine + row - 2;
      std::string expected = line <= c.lines ? "Line " + std::to_string(line) : "";
      EXPECT_EQ(RowText(static_cast<uint8_t>(row)), Padded(expected)) << "row " << row;
    }
    EXPECT_EQ(RowText(1), std::string(80, ' ')) << "the top bar is not part of the page";
    EXPECT_EQ(RowText(c.rows), std::string(80, ' ')) << "nor the bottom line";
  }
}

TEST(DrawPageTest, EmphasisAndBodyCellsTakeTheSchemesAttributes) {
  ScriptedEdge edge;
  TestManuscript m = NumberedLines(5);
  // The literal is split after each control byte because c and e are hex digits: written together,
  // "\x06cd" would be read as one longer escape.
  m.lines[0] =
      "ab\x06"
      "cd\x05"
      "ef";
  m.leftMargin = 2;
  StartHeadlessReader(edge, m);
  ApplyScheme(10);
  DrawPage();
  EXPECT_EQ(RowText(2, 1, 8), "  abcdef");
  // Each cell gives two hex digits. The two margin cells and "ab" are body, "cd" is emphasis, and
  // "ef" is body again.
  EXPECT_EQ(RowAttributes(2, 1, 8), "1F1F1F1F1E1E1F1F");
  EXPECT_EQ(RowAttributes(2, 9, 80), AttributeRun(0x1F, 72));
  EXPECT_EQ(RowAttributes(7), AttributeRun(0x1F, 80)) << "a row past the end is body-coloured";
}

TEST(DrawPageTest, ShiftIsAppliedToEveryRow) {
  ScriptedEdge edge;
  TestManuscript m = NumberedLines(5);
  m.lines[0] = "abcdef";
  StartHeadlessReader(edge, m);
  View().shift = 2;
  DrawPage();
  EXPECT_EQ(RowText(2, 1, 5), " def ");
  EXPECT_EQ(RowText(3, 1, 6), " e 2  ");
}

TEST(ScrollTextRowsTest, MovesOnlyTheTextRowsAndFreesABlankRow) {
  struct Case {
    ScrollDirection direction;
    uint8_t freedRow;
    std::string row2;
    std::string row24;
    ScrollHint::Direction hint;
  };
  const Case cases[] = {
      {ScrollDirection::kUp, 24, "Line 2", "", ScrollHint::kUp},
      {ScrollDirection::kDown, 2, "", "Line 22", ScrollHint::kDown},
  };
  for (const Case& c : cases) {
    ScriptedEdge edge;
    StartHeadlessReader(edge, NumberedLines(100));
    // The bars are drawn too, so that a scroll reaching row 1 or 25 would show.
    DrawStatusBars();
    DrawPage();
    std::string top = RowText(1), bottom = RowText(25);
    TheConsole().pendingScrolls.clear();
    // An attribute unlike the page's proves that the freed row is filled with the current one.
    CurrentAttribute() = 0x4F;
    ScrollTextRows(c.direction);
    EXPECT_EQ(RowText(2), Padded(c.row2));
    EXPECT_EQ(RowText(24), Padded(c.row24));
    EXPECT_EQ(RowAttributes(c.freedRow), AttributeRun(0x4F, 80));
    EXPECT_EQ(RowText(1), top);
    EXPECT_EQ(RowText(25), bottom);
    // ASSERT, because the lines below read element 0.
    ASSERT_EQ(TheConsole().pendingScrolls.size(), 1u);
    EXPECT_EQ(TheConsole().pendingScrolls[0].top, 2);
    EXPECT_EQ(TheConsole().pendingScrolls[0].bottom, 24);
    EXPECT_EQ(TheConsole().pendingScrolls[0].direction, c.hint);
    EXPECT_EQ(TheConsole().areaTop, 1) << "the output area is the whole screen again";
    EXPECT_EQ(TheConsole().areaBottom, 25);
  }
}

TEST(LineMoveTest, LineDownScrollsAndDrawsTheFreedRow) {
  ScriptedEdge edge;
  StartHeadlessReader(edge, NumberedLines(30));
  DrawPage();
  LineDown();
  EXPECT_EQ(View().currentLine, 2);
  EXPECT_EQ(View().linesAbove, 1);
  EXPECT_EQ(RowText(2), Padded("Line 2"));
  EXPECT_EQ(RowText(24), Padded("Line 24"));
  LineUp();
  EXPECT_EQ(View().currentLine, 1);
  EXPECT_EQ(View().linesAbove, 0);
  EXPECT_EQ(RowText(2), Padded("Line 1"));
  EXPECT_EQ(RowText(24), Padded("Line 23"));
  // One scroll is recorded for each move, so the page was shifted and not simply drawn anew.
  EXPECT_EQ(TheConsole().pendingScrolls.size(), 2u);
}

TEST(LineMoveTest, NoMovePastEitherEnd) {
  struct Case {
    unsigned lines;
    uint16_t topLine;
    bool down;
  };
  const Case cases[] = {
      {30, 8, true},   // line 30 already on row 24
      {10, 1, true},   // everything fits
      {30, 1, false},  // already at the top
  };
  for (const Case& c : cases) {
    ScriptedEdge edge;
    StartHeadlessReader(edge, NumberedLines(c.lines));
    SetTopLine(c.topLine);
    DrawPage();
    std::string before = ScreenDump();
    // Cleared after the first drawing, so anything found at the end comes from the refused move.
    TheConsole().pendingScrolls.clear();
    c.down ? LineDown() : LineUp();
    EXPECT_EQ(View().currentLine, c.topLine);
    EXPECT_EQ(View().linesAbove, c.topLine - 1);
    EXPECT_EQ(ScreenDump(), before);
    EXPECT_TRUE(TheConsole().pendingScrolls.empty());
  }
}

}  // namespace
