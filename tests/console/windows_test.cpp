// Cursor position and shape, cell blocks, and pop-up windows that put back
// exactly the cells and the cursor they found.
#include "console/windows.h"

#include "console/cursor.h"
#include "console_fixture.h"

namespace {

using WindowsTest = ConsoleTest;

// A screen in which every cell differs from its neighbours in both bytes.
void FillWithPattern() {
  uint8_t* cells = ScreenBase();
  // Cells are pairs of bytes, the character first and the attribute after it, so i / 2 is the
  // cell's number.
  for (size_t i = 0; i < TheConsole().cells.size(); i += 2) {
    // The two remainders repeat at different distances: cell 251 has character 0 again but
    // attribute 124. A cell put back in the wrong place therefore does not match.
    cells[i] = static_cast<uint8_t>(i / 2 % 251);
    cells[i + 1] = static_cast<uint8_t>(i / 2 % 127);
  }
}

TEST_F(WindowsTest, CursorShapesFollowTheDisplay) {
  struct {
    bool colour;
    uint8_t start, end;
  } cases[] = {{true, 6, 7}, {false, 12, 13}};
  for (const auto& c : cases) {
    Restart(25, c.colour);
    EXPECT_EQ(TheConsole().normalCursorStart, c.start);
    HideCursor();
    EXPECT_FALSE(CursorVisible());
    // A hidden cursor is stored as a shape whose start line lies below its end line. ShowCursor
    // then goes back to the display's normal lines.
    EXPECT_EQ(GetCursorState().startLine, 14);
    EXPECT_EQ(GetCursorState().endLine, 0);
    ShowCursor();
    EXPECT_TRUE(CursorVisible());
    EXPECT_EQ(GetCursorState().startLine, c.start);
    EXPECT_EQ(GetCursorState().endLine, c.end);
  }
}

TEST_F(WindowsTest, PlaceCursorIsReadBackAndOffScreenPlacesAreIgnored) {
  PlaceCursor(10, 5);
  EXPECT_EQ(GetCursorState().column, 10);
  EXPECT_EQ(GetCursorState().row, 5);
  // Each place is one step beyond a different edge of the 80 by 25 screen, and the cursor must
  // stay at column 10, row 5.
  for (auto [column, row] : {std::pair{0, 1}, {81, 1}, {1, 0}, {1, 26}}) {
    PlaceCursor(static_cast<uint8_t>(column), static_cast<uint8_t>(row));
  }
  EXPECT_EQ(GetCursorState().column, 10);
  EXPECT_EQ(GetCursorState().row, 5);
}

TEST_F(WindowsTest, ReadCellReturnsWhatPutTextWrote) {
  PutText(40, 12, 0x1E, Counted("Q"));
  Cell cell = ReadCell(40, 12);
  EXPECT_EQ(cell.character, 'Q');
  EXPECT_EQ(cell.attribute, 0x1E);
  EXPECT_EQ(CellCharacter(40, 12), 'Q');
  EXPECT_EQ(CellCharacter(41, 12), ' ');
}

TEST_F(WindowsTest, CellsOffTheGridReadAsBlanks) {
  // The pattern rules out that the blanks below are simply what an empty screen holds.
  FillWithPattern();
  for (auto [column, row] : {std::pair{0, 0}, {1, 26}, {255, 255}}) {
    Cell cell = ReadCell(static_cast<uint8_t>(column), static_cast<uint8_t>(row));
    EXPECT_EQ(cell.character, ' ');
    EXPECT_EQ(cell.attribute, 0x07);
  }
}

TEST_F(WindowsTest, FillBlockOfTheWholeScreen) {
  FillWithPattern();
  FillBlock(1, 1, 80, 25, 7, 0, ' ');
  for (uint8_t row = 1; row <= 25; ++row) {
    EXPECT_EQ(RowText(row), Repeat(' ', 80));
    EXPECT_EQ(RowAttributes(row), AttributeRun(0x07, 80));
  }
}

TEST_F(WindowsTest, FillBlockTouchesOnlyTheRectangle) {
  FillWithRowMarks();
  // Columns 3 and 4 of rows 2 and 3; foreground 14 on background 1 gives 0x1E.
  FillBlock(3, 2, 4, 3, 14, 1, '+');
  EXPECT_EQ(RowText(2, 1, 5), "bb++b");
  EXPECT_EQ(RowText(3, 1, 5), "cc++c");
  EXPECT_EQ(RowAttributes(3, 1, 5), "07071E1E07");
  EXPECT_EQ(RowText(4), Repeat('d', 80));
}

TEST_F(WindowsTest, SavedBlockIsInRowOrderAndRestoresElsewhere) {
  FillWithRowMarks();
  PutText(10, 3, 0x1E, Counted("AB"));
  PutText(10, 4, 0x4F, Counted("CD"));
  CellBlock block;
  SaveBlock(10, 3, 11, 4, block);
  // Row by row, with each character followed by its attribute. The block holds no position or
  // size, so RestoreBlock needs a rectangle of the same shape.
  EXPECT_EQ(block, (CellBlock{'A', 0x1E, 'B', 0x1E, 'C', 0x4F, 'D', 0x4F}));
  RestoreBlock(50, 10, 51, 11, block);
  EXPECT_EQ(RowText(10, 49, 52), "jABj");
  EXPECT_EQ(RowText(11, 49, 52), "kCDk");
  EXPECT_EQ(RowAttributes(11, 50, 51), "4F4F");
}

TEST_F(WindowsTest, RestoreFromAShortBlockWritesOnlyWhatItHas) {
  FillWithRowMarks();
  // Three bytes are one whole cell and half of another. The lone 'Y' has no attribute, so column 2
  // keeps both its mark and 0x07.
  RestoreBlock(1, 1, 80, 25, CellBlock{'X', 0x1E, 'Y'});
  EXPECT_EQ(RowText(1, 1, 3), "Xaa");
  EXPECT_EQ(RowAttributes(1, 1, 2), "1E07");
}

TEST_F(WindowsTest, BlocksAtTheGridsEndStayOnTheGrid) {
  FillWithRowMarks();
  CellBlock block;
  SaveBlock(79, 25, 82, 26, block);  // 4 x 2 cells, 2 of them on the grid
  // The size follows the rectangle asked for, 8 cells of two bytes, and not the part on the grid.
  // Bytes 0 and 2 are columns 79 and 80; byte 4 is column 81 and reads as a blank.
  ASSERT_EQ(block.size(), 16u);
  EXPECT_EQ(block[0], 'y');
  EXPECT_EQ(block[2], 'y');
  EXPECT_EQ(block[4], ' ');
  EXPECT_EQ(block[5], 0x07);
  // All eight cells are marked, so one written off the grid would show in row 1 or in the buffer's
  // size.
  std::fill(block.begin(), block.end(), '#');
  RestoreBlock(79, 25, 82, 26, block);
  EXPECT_EQ(RowText(25, 78, 80), "y##");
  EXPECT_EQ(RowText(1), Repeat('a', 80));
  EXPECT_EQ(TheConsole().cells.size(), 25u * 160u);
}

TEST_F(WindowsTest, ClosingTheInformationBoxPutsEveryCellAndTheCursorBack) {
  FillWithPattern();
  PlaceCursor(33, 22);
  // Neither the normal shape nor the hidden one, so closing has to bring back the saved lines and
  // cannot pass by setting a default.
  SetCursorShape(3, 9);
  std::vector<uint8_t> before = TheConsole().cells;

  OpenWindow(8, 6, 72, 20, 15, 1, 1);
  ASSERT_EQ(TheConsole().windowStack.size(), 1u);
  // Columns 8 to 72 and rows 6 to 20 make 65 by 15 cells of two bytes each.
  EXPECT_EQ(TheConsole().windowStack.back().savedCells.size(), 65u * 15u * 2u);
  EXPECT_EQ(RowText(6, 8, 10), " \xDA\xC4");
  EXPECT_EQ(RowAttributes(13, 8, 72), AttributeRun(0x1F, 65));
  EXPECT_EQ(GetCursorState().column, 33);  // opening neither moves nor hides it
  EXPECT_EQ(GetCursorState().startLine, 3);

  // Position and shape are both changed while the window is open, so that closing has something to
  // undo.
  PlaceCursor(1, 1);
  HideCursor();
  CloseWindow();
  EXPECT_TRUE(TheConsole().windowStack.empty());
  EXPECT_EQ(TheConsole().cells, before);
  CursorState cursor = GetCursorState();
  EXPECT_EQ(cursor.column, 33);
  EXPECT_EQ(cursor.row, 22);
  EXPECT_EQ(cursor.startLine, 3);
  EXPECT_EQ(cursor.endLine, 9);
}

TEST_F(WindowsTest, NestedWindowsCloseInReverseOrder) {
  FillWithPattern();
  std::vector<uint8_t> before = TheConsole().cells;
  OpenWindow(5, 5, 40, 15, 15, 1, 1);
  std::vector<uint8_t> withFirst = TheConsole().cells;
  // Hidden between the two openings, so the first window saves a visible cursor and the second a
  // hidden one.
  HideCursor();
  OpenWindow(20, 10, 60, 20, 14, 4, 2);
  // Closing the second window must hide the cursor again, and closing the first must show it.
  ShowCursor();
  CloseWindow();
  EXPECT_EQ(TheConsole().cells, withFirst);
  EXPECT_FALSE(CursorVisible());
  CloseWindow();
  EXPECT_EQ(TheConsole().cells, before);
  EXPECT_TRUE(CursorVisible());
}

TEST_F(WindowsTest, CloseWindowWithNoWindowOpenChangesNothing) {
  FillWithPattern();
  PlaceCursor(7, 8);
  HideCursor();
  std::vector<uint8_t> before = TheConsole().cells;
  CloseWindow();
  EXPECT_EQ(TheConsole().cells, before);
  EXPECT_EQ(GetCursorState().column, 7);
  EXPECT_EQ(GetCursorState().row, 8);
  EXPECT_FALSE(CursorVisible());
}

TEST_F(WindowsTest, StartWindowServiceEmptiesTheStack) {
  OpenWindow(1, 1, 10, 10, 7, 0, 1);
  OpenWindow(1, 1, 10, 10, 7, 0, 1);
  // Both entries go at once, without a CloseWindow for either.
  StartWindowService();
  EXPECT_TRUE(TheConsole().windowStack.empty());
}

}  // namespace
