// Writes at the cursor and the output area: advancing, wrapping, scrolling
// inside the area, line insert and delete, and the scroll hints they leave.
#include "console/console_output.h"

#include "console/cursor.h"
#include "console/line_editor.h"
#include "console_fixture.h"

namespace {

using ConsoleOutputTest = ConsoleTest;

// The pending hints as "top-bottom up|down", one per hint, for readable failures.
std::string Hints() {
  std::string text;
  // Hints keep the order in which they were queued, and no hints give an empty string, so a
  // comparison with the whole text also catches an extra hint.
  for (const ScrollHint& hint : TheConsole().pendingScrolls) {
    text += std::to_string(hint.top) + "-" + std::to_string(hint.bottom) +
            (hint.direction == ScrollHint::kUp ? " up;" : " down;");
  }
  return text;
}

// A, B and C fill columns 78 to 80 of row 3, and D and E go to row 4, leaving the cursor at column
// 3. The third attribute there, still 07, shows that nothing past the E was written.
TEST_F(ConsoleOutputTest, WritesAdvanceTheCursorAndWrapPastColumnEighty) {
  CurrentAttribute() = 0x1E;
  MoveCursor(78, 3);
  WriteText("ABCDE");
  EXPECT_EQ(RowText(3, 78, 80), "ABC");
  EXPECT_EQ(RowText(4, 1, 3), "DE ");
  EXPECT_EQ(RowAttributes(4, 1, 3), "1E1E07");
  EXPECT_EQ(CursorColumn(), 3);
  EXPECT_EQ(CursorRow(), 4);
  EXPECT_TRUE(Hints().empty());
}

TEST_F(ConsoleOutputTest, ControlBytesAtTheCursorAreGlyphs) {
  MoveCursor(5, 5);
  WriteText(std::string_view("\x07\x0A\x0D\x08", 4));
  WriteChar(0);
  // The length of 5 is needed to keep the final zero byte; a string built from the bare literal
  // would end before it.
  EXPECT_EQ(RowText(5, 5, 9), std::string("\x07\x0A\x0D\x08\0", 5));
  EXPECT_EQ(CursorColumn(), 10);
  EXPECT_EQ(CursorRow(), 5);
  EXPECT_EQ(edge.bells, 0u);
}

// X and Y take the last two cells of row 25, and Z needs a new row. The scroll carries the 78
// marks and XY to row 24, and the freed row is blanked in 4Fh, hence one attribute across all 80
// columns.
TEST_F(ConsoleOutputTest, WritingPastTheLastCellScrollsTheScreenUp) {
  FillWithRowMarks();
  CurrentAttribute() = 0x4F;
  MoveCursor(79, 25);
  WriteText("XYZ");
  EXPECT_EQ(RowText(1), Repeat('b', 80));  // row 1 is lost
  EXPECT_EQ(RowText(24), Repeat('y', 78) + "XY");
  EXPECT_EQ(RowText(25), "Z" + Repeat(' ', 79));
  EXPECT_EQ(RowAttributes(25), AttributeRun(0x4F, 80));
  EXPECT_EQ(CursorColumn(), 2);
  EXPECT_EQ(CursorRow(), 25);
  EXPECT_EQ(Hints(), "1-25 up;");
}

TEST_F(ConsoleOutputTest, LineEndGoesToColumnOneOfTheNextRow) {
  MoveCursor(40, 7);
  WriteLineEnd();
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CursorRow(), 8);
  EXPECT_TRUE(Hints().empty());
}

TEST_F(ConsoleOutputTest, CursorPositionsCountFromTheAreasTopLeft) {
  SetOutputArea(2, 24);
  EXPECT_EQ(GetCursorState().row, 2);  // the area's top-left
  EXPECT_EQ(CursorRow(), 1);
  MoveCursor(5, 3);
  // Row 3 of an area that starts at screen row 2 is screen row 2 + 3 - 1 = 4.
  EXPECT_EQ(GetCursorState().row, 4);
  EXPECT_EQ(CursorColumn(), 5);
  EXPECT_EQ(CursorRow(), 3);
  MoveCursor(1, 24);  // the area has 23 rows: ignored
  MoveCursor(81, 1);
  MoveCursor(0, 1);
  EXPECT_EQ(GetCursorState().column, 5);
  EXPECT_EQ(GetCursorState().row, 4);
  // The cursor stays on screen row 4, but its row is now counted from the top of the screen, so
  // CursorRow gives 4 instead of 3.
  ResetOutputArea();
  EXPECT_EQ(CursorRow(), 4);
}

// The text rows of a 25-row screen, narrowed as the page scroll narrows them:
// rows 2 to 24 move, the status rows 1 and 25 never do.
struct AreaCase {
  const char* name;
  void (*operation)();
  // Counted from the top of the area, so 4 means screen row 5 and 23 means screen row 24.
  uint8_t cursorRowInArea;
  std::vector<std::string> expectedRows;  // rows 1..25 as their row marks
  std::string hint;
};

// One letter stands for one full row and a space for a blank row, so a string for a 25-row screen
// must have exactly 25 characters.
std::vector<std::string> Marks(std::string_view letters) {
  std::vector<std::string> rows;
  for (char c : letters) rows.push_back(c == ' ' ? Repeat(' ', 80) : Repeat(c, 80));
  return rows;
}

// ConsoleTest already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class AreaMoves : public ConsoleOutputTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(AreaMoves, MoveOnlyTheAreasRowsAndLeaveAHint) {
  const AreaCase& c = GetParam();
  FillWithRowMarks();
  CurrentAttribute() = 0x1E;
  SetOutputArea(2, 24);
  // This must follow SetOutputArea, which moves the cursor to the area's top-left and changes what
  // the row number counts from.
  MoveCursor(1, c.cursorRowInArea);
  c.operation();
  ResetOutputArea();
  for (uint8_t row = 1; row <= 25; ++row) {
    EXPECT_EQ(RowText(row), c.expectedRows[row - 1]) << "row " << int(row);
  }
  for (uint8_t row = 1; row <= 25; ++row) {
    // A blank expected row is the one the operation freed, and it takes the current attribute 1Eh.
    // Rows that merely moved must bring their old 07h along.
    bool freed = c.expectedRows[row - 1][0] == ' ';
    EXPECT_EQ(RowAttributes(row), AttributeRun(freed ? 0x1E : 0x07, 80)) << "row " << int(row);
  }
  EXPECT_EQ(Hints(), c.hint);
}

// InsertInTheMiddle starts at screen row 5: the blank appears there, e to w move down one row, and
// x drops off row 24. DeleteInTheMiddle loses e, moves f to x up and blanks row 24. The hint
// covers only the rows from the cursor to the area's bottom, and y on row 25 stays in every case.
INSTANTIATE_TEST_SUITE_P(
    TextRows, AreaMoves,
    ::testing::Values(
        AreaCase{"InsertAtTop", InsertLine, 1, Marks("a bcdefghijklmnopqrstuvwy"), "2-24 down;"},
        AreaCase{"DeleteAtTop", DeleteLine, 1, Marks("acdefghijklmnopqrstuvwx y"), "2-24 up;"},
        AreaCase{"InsertInTheMiddle", InsertLine, 4, Marks("abcd efghijklmnopqrstuvwy"),
                 "5-24 down;"},
        AreaCase{"DeleteInTheMiddle", DeleteLine, 4, Marks("abcdfghijklmnopqrstuvwx y"),
                 "5-24 up;"},
        AreaCase{"WriteLineEndOnTheBottomRow", [] { WriteLineEnd(); }, 23,
                 Marks("acdefghijklmnopqrstuvwx y"), "2-24 up;"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(ConsoleOutputTest, ASingleRowMoveBlanksTheRowWithoutAHint) {
  FillWithRowMarks();
  // No MoveCursor is needed, since setting the area puts the cursor on its first row, here the
  // only one. With no other row to move there is nothing to hint.
  SetOutputArea(10, 10);
  InsertLine();
  EXPECT_EQ(RowText(10), Repeat(' ', 80));
  SetOutputArea(12, 24);
  // Row 13 of an area starting at 12 is screen row 24. The marks on rows 23 and 25 show that the
  // delete stayed within its one row.
  MoveCursor(1, 13);  // the area's last row
  DeleteLine();
  EXPECT_EQ(RowText(24), Repeat(' ', 80));
  EXPECT_EQ(RowText(23), Repeat('w', 80));
  EXPECT_EQ(RowText(25), Repeat('y', 80));
  EXPECT_TRUE(Hints().empty());
}

TEST_F(ConsoleOutputTest, AreaOutsideTheScreenIsRefusedOrCut) {
  // A top below the bottom is refused, so the full-screen area from SetUp remains; 0 to 200 is
  // instead cut to rows 1 to 25.
  SetOutputArea(20, 10);
  EXPECT_EQ(TheConsole().areaTop, 1);
  EXPECT_EQ(TheConsole().areaBottom, 25);
  SetOutputArea(0, 200);
  EXPECT_EQ(TheConsole().areaTop, 1);
  EXPECT_EQ(TheConsole().areaBottom, 25);
}

TEST_F(ConsoleOutputTest, ClearScreenBlanksInTheCurrentAttributeAndHomesTheCursor) {
  // The cursor is about to be placed on row 40, which a 25-row screen does not have.
  Restart(50, true);
  FillWithRowMarks();
  PlaceCursor(30, 40);
  CurrentAttribute() = 0x17;
  ClearScreen();
  EXPECT_EQ(ScreenDump(), [] {
    std::string s;
    for (int i = 0; i < 50; ++i) s += Repeat(' ', 80) + "\n";
    return s;
  }());
  EXPECT_EQ(RowAttributes(1), AttributeRun(0x17, 80));
  EXPECT_EQ(RowAttributes(50), AttributeRun(0x17, 80));
  EXPECT_EQ(GetCursorState().column, 1);
  EXPECT_EQ(GetCursorState().row, 1);
}

TEST_F(ConsoleOutputTest, SetForegroundKeepsTheBackgroundAndClearsBitSeven) {
  // With 9Eh and colour 2, bit 7 goes, background 1 stays and the result is 12h. Colour 1Ch counts
  // only by its low four bits, so 07h becomes 0Ch and the background is untouched.
  struct {
    TextAttribute before;
    uint8_t colour;
    TextAttribute after;
  } cases[] = {{0x1E, 15, 0x1F}, {0x9E, 2, 0x12}, {0x70, 0, 0x70}, {0x07, 0x1C, 0x0C}};
  for (const auto& c : cases) {
    CurrentAttribute() = c.before;
    SetForeground(c.colour);
    EXPECT_EQ(CurrentAttribute(), c.after) << std::hex << int(c.before);
  }
}

// Each step first moves some part of the record away from its starting value, so that a field the
// reset forgets would show afterwards.
TEST_F(ConsoleOutputTest, ResetConsoleResetsTheWholeRecord) {
  SetOutputArea(3, 4);
  PutText(1, 1, 0x1E, Counted("x"));
  InsertLine();
  OpenWindow(1, 1, 10, 5, 15, 1, 1);
  edge.Key(key::kIns, true).Key(key::kEnter);
  // An assertion, because the later check of insertMode proves nothing unless the editor has read
  // both Ins and Enter.
  ASSERT_EQ(EditField(1, 25, 10, Counted("abc")).endKey, key::kEnter);  // Ins: insert mode off
  Restart(43, false, 0x9E);
  const Console& console = TheConsole();
  EXPECT_EQ(ConsoleRows(), 43);
  // Each row takes 160 bytes, a character and an attribute for each of 80 columns.
  EXPECT_EQ(console.cells.size(), 43u * 160u);
  EXPECT_EQ(console.areaTop, 1);
  EXPECT_EQ(console.areaBottom, 43);
  EXPECT_EQ(CurrentAttribute(), 0x1E);  // bit 7 of the found attribute is dropped
  EXPECT_EQ(RowText(1), Repeat(' ', 80));
  // The cells start in 07h even though the current attribute is 1Eh: the start attribute sets the
  // pen and does not colour the blank grid.
  EXPECT_EQ(RowAttributes(1), AttributeRun(0x07, 80));
  EXPECT_TRUE(console.pendingScrolls.empty());
  EXPECT_EQ(console.edge, &edge);
  // The services' values too, for the display now in force.
  EXPECT_TRUE(console.windowStack.empty());
  EXPECT_TRUE(console.insertMode);
  EXPECT_TRUE(console.monochromeDisplay);
  EXPECT_EQ(console.normalCursorStart, 12);
  EXPECT_EQ(console.videoType, 1);
}

}  // namespace
