// Direct cell writes: row-order continuation, clipping at the grid's edges,
// composite blocks, frames and panels, string makers and display queries.
#include "console/screen_writer.h"

#include "console_fixture.h"

namespace {

using ScreenWriterTest = ConsoleTest;

// The run is laid out over the cells in row order: from column 78, A to C fill row 3 up to column
// 80, and D and E go on in columns 1 and 2 of row 4, attributes included.
TEST_F(ScreenWriterTest, PutTextContinuesInColumnOneOfTheNextRow) {
  FillWithRowMarks();
  PutText(78, 3, 0x1E, Counted("ABCDE"));
  EXPECT_EQ(RowText(3), Repeat('c', 77) + "ABC");
  EXPECT_EQ(RowAttributes(3, 78, 80), AttributeRun(0x1E, 3));
  EXPECT_EQ(RowText(4), "DE" + Repeat('d', 78));
  EXPECT_EQ(RowAttributes(4, 1, 3), AttributeRun(0x1E, 2) + "07");
}

// PutText stores the bytes 7, 10 and 13 as cells like any other character. Acting on them would
// ring the bell, move the cursor or touch row 2, so each of these is checked. The cursor stays at
// (10,10) because a direct write does not use it.
TEST_F(ScreenWriterTest, ControlBytesAreGlyphsAndNothingMoves) {
  PlaceCursor(10, 10);
  PutText(1, 1, 0x07, Counted("\x07\x0A\x0D"));
  EXPECT_EQ(RowText(1, 1, 4), "\x07\x0A\x0D ");
  EXPECT_EQ(RowText(2), Repeat(' ', 80));
  EXPECT_EQ(CursorColumn(), 10);
  EXPECT_EQ(CursorRow(), 10);
  EXPECT_TRUE(TheConsole().pendingScrolls.empty());
  EXPECT_EQ(edge.bells, 0u);
}

// Whatever the coordinates, only the cells of the run that lie on the grid
// are written; everything else keeps its row mark.
struct ClipCase {
  const char* name;
  int column, row;
  std::string text;
  // The one row that may differ from the dump taken before. A case that writes nothing still names
  // a row and expects its plain marks.
  uint8_t changedRow;
  std::string expectedRow;
};

class PutTextClipping : public ScreenWriterTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(PutTextClipping, WritesOnlyOnTheGrid) {
  const ClipCase& c = GetParam();
  FillWithRowMarks();
  std::string before = ScreenDump();
  size_t bytes = TheConsole().cells.size();
  PutText(static_cast<uint8_t>(c.column), static_cast<uint8_t>(c.row), 0x07, Counted(c.text));
  EXPECT_EQ(TheConsole().cells.size(), bytes);
  std::string expected = before;
  // ScreenDump gives 81 characters per row, 80 cells and a line end, so row 25 starts at 24 * 81 =
  // 1944. Replacing one row and comparing the whole dump also catches a stray write in another
  // row.
  expected.replace((c.changedRow - 1) * 81u, 80, c.expectedRow);
  EXPECT_EQ(ScreenDump(), expected);
}

// Row 0 counts as a row above the grid: from column 75 it swallows 0 to 5 in its last six cells,
// and 6 to 9 land at the start of row 1. With column 0 the X is dropped and must not turn up in
// column 80 of the row before.
INSTANTIATE_TEST_SUITE_P(
    Edges, PutTextClipping,
    ::testing::Values(
        ClipCase{"PastTheLastCell", 78, 25, "ABCDE", 25, Repeat('y', 77) + "ABC"},
        ClipCase{"StartsOnTheLastCell", 80, 25, "XYZ", 25, Repeat('y', 79) + "X"},
        ClipCase{"StartsBelowTheGrid", 1, 26, "XYZ", 25, Repeat('y', 80)},
        ClipCase{"ColumnZeroDropsTheCellLeftOfTheRow", 0, 5, "XAB", 5, "AB" + Repeat('e', 78)},
        ClipCase{"RowZeroRunsOnIntoRowOne", 75, 0, "0123456789", 1, "6789" + Repeat('a', 76)}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(ScreenWriterTest, PutCharsKeepsAttributesAndPutAttributesKeepsCharacters) {
  PutText(1, 2, 0x1E, Counted("abcd"));
  PutChars(2, 2, Counted("XY"));
  PutAttributes(3, 2, 0x4F, 2);
  // A count of 0 changes nothing, so column 1 keeps 0x1E.
  PutAttributes(1, 2, 0x70, 0);
  EXPECT_EQ(RowText(2, 1, 5), "aXYd ");
  EXPECT_EQ(RowAttributes(2, 1, 5), "1E1E4F4F07");
}

// A count far beyond the grid ends at the last cell and does not start again at row 1.
TEST_F(ScreenWriterTest, PutAttributesStopsAtTheLastCell) {
  PutAttributes(1, 25, 0x4F, 500);
  EXPECT_EQ(RowAttributes(25), AttributeRun(0x4F, 80));
  EXPECT_EQ(RowAttributes(24), AttributeRun(0x07, 80));
  EXPECT_EQ(RowAttributes(1), AttributeRun(0x07, 80));
}

// The value is background * 16 + foreground, so 14 on 1 gives 0x1E. The background keeps all four
// bits: 15 on 8 gives 0x8F, with bit 7 set.
TEST(MakeAttribute, PutsTheBackgroundInTheHighNibble) {
  struct {
    uint8_t foreground, background;
    TextAttribute expected;
  } cases[] = {{14, 1, 0x1E}, {0, 3, 0x30}, {15, 15, 0xFF}, {7, 0, 0x07}, {15, 8, 0x8F}};
  for (const auto& c : cases) {
    EXPECT_EQ(MakeAttribute(c.foreground, c.background), c.expected)
        << int(c.foreground) << "," << int(c.background);
  }
}

// Unlike PutText, which would carry the last 20 characters into row 2, this call cuts the string
// to 80 first.
TEST_F(ScreenWriterTest, PutTextColoursCutsTheStringToOneLine) {
  FillWithRowMarks();
  PutTextColours(1, 1, 14, 1, Counted(Repeat('#', 100)));
  EXPECT_EQ(RowText(1), Repeat('#', 80));
  EXPECT_EQ(RowAttributes(1), AttributeRun(0x1E, 80));
  EXPECT_EQ(RowText(2), Repeat('b', 80));
}

struct CentreCase {
  uint8_t first, last;
  std::string text;
  uint8_t expectedStart;  // column of the first character written
  unsigned written;       // characters written after the cut to 80
};

class PutTextCentredCases : public ScreenWriterTest,
                            public ::testing::WithParamInterface<CentreCase> {};

// The start is the first column plus half the free cells, rounded down: "abc" in columns 1 to 10
// leaves 7 free, so it starts at 1 + 3 = 4. Text wider than the range starts at the first column
// and runs past the last. The cells around it keep their marks, so nothing is padded.
TEST_P(PutTextCentredCases, WritesOnlyTheStringsCells) {
  const CentreCase& c = GetParam();
  FillWithRowMarks();
  PutTextCentred(c.first, c.last, 12, 0, 3, Counted(c.text));
  std::string expected = Repeat('l', 80);
  expected.replace(c.expectedStart - 1u, c.written, c.text.substr(0, c.written));
  EXPECT_EQ(RowText(12), expected);
  // With nothing written this column lies one before the start, and both sides of the attribute
  // check are then empty.
  const auto lastWritten = static_cast<uint8_t>(c.expectedStart + c.written - 1);
  EXPECT_EQ(RowAttributes(12, c.expectedStart, lastWritten), AttributeRun(0x30, c.written));
  EXPECT_EQ(RowText(13), Repeat('m', 80));
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, PutTextCentredCases,
    ::testing::Values(CentreCase{1, 80, Repeat('x', 25), 28, 25},
                      CentreCase{1, 80, Repeat('x', 80), 1, 80},
                      CentreCase{1, 80, Repeat('x', 100), 1, 80},
                      CentreCase{1, 10, "abc", 4, 3},  // leftover blank goes right
                      CentreCase{1, 10, "ab", 5, 2},
                      CentreCase{10, 15, "abcdefgh", 10, 8},  // wider: not cut at the range
                      CentreCase{30, 40, "", 36, 0}));

TEST_F(ScreenWriterTest, ColourBlockChangesOnlyAttributesOfTheRectangle) {
  FillWithRowMarks();
  ColourBlock(3, 2, 5, 3, 15, 4);
  ColourBlock(3, 10, 5, 9, 15, 4);   // top below bottom: nothing
  ColourBlock(5, 12, 3, 12, 15, 4);  // right left of left: nothing
  EXPECT_EQ(RowAttributes(1, 1, 6), AttributeRun(0x07, 6));
  EXPECT_EQ(RowAttributes(2, 1, 6), "0707" + AttributeRun(0x4F, 3) + "07");
  EXPECT_EQ(RowAttributes(3, 1, 6), "0707" + AttributeRun(0x4F, 3) + "07");
  EXPECT_EQ(RowText(2), Repeat('b', 80));
  // AttributeDump has 161 characters per row, two hex digits for each of 80 cells and a line end.
  // The search therefore begins at row 5 and covers the rows named by the two inverted rectangles.
  EXPECT_EQ(AttributeDump().find("4F", 4 * 161), std::string::npos);
}

// The columns are signed and wider than a byte because a rectangle may begin left of the screen:
// -3 to 5 blanks columns 1 to 5, and 70 to 90 blanks 70 to 80.
struct ClearCase {
  int16_t left, right;
  unsigned firstBlank, lastBlank;  // 0, 0: nothing blanked
};

class ClearBlockCases : public ScreenWriterTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearBlockCases, BlanksOnlyTheRowsColumnsOnTheScreen) {
  const ClearCase& c = GetParam();
  FillWithRowMarks();
  ClearBlock(c.left, 4, c.right, 5, 7, 1);
  for (uint8_t row = 4; row <= 5; ++row) {
    std::string expected(80, static_cast<char>('a' + row - 1));
    std::string attributes = AttributeRun(0x07, 80);
    if (c.lastBlank) {
      // Both ends count: 70 to 80 are 11 cells. In the attribute string each cell takes two hex
      // digits, so position and length are doubled there.
      unsigned n = c.lastBlank - c.firstBlank + 1;
      expected.replace(c.firstBlank - 1, n, n, ' ');
      attributes.replace((c.firstBlank - 1) * 2, n * 2, AttributeRun(0x17, n));
    }
    EXPECT_EQ(RowText(row), expected) << "row " << int(row);
    EXPECT_EQ(RowAttributes(row), attributes) << "row " << int(row);
  }
  EXPECT_EQ(RowText(3), Repeat('c', 80));
  EXPECT_EQ(RowText(6), Repeat('f', 80));
}

INSTANTIATE_TEST_SUITE_P(Widths, ClearBlockCases,
                         ::testing::Values(ClearCase{10, 20, 10, 20}, ClearCase{70, 90, 70, 80},
                                           ClearCase{1, 80, 1, 80}, ClearCase{-3, 5, 1, 5},
                                           ClearCase{20, 10, 0, 0}));

// Each style's six characters, read back from a 5 x 4 frame at (2,2)-(6,5).
struct FrameCase {
  FrameStyle style;
  uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

class DrawFrameStyles : public ScreenWriterTest, public ::testing::WithParamInterface<FrameCase> {};

// The frame covers 5 columns and 4 rows, which leaves an inside of 3 by 2 cells. Those must keep
// both their marks and attribute 0x07, since DrawFrame writes only the border.
TEST_P(DrawFrameStyles, DrawsTheStylesCharactersAndLeavesTheInside) {
  const FrameCase& c = GetParam();
  FillWithRowMarks();
  DrawFrame(2, 2, 6, 5, 14, 1, c.style);
  auto s = [](std::initializer_list<uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
  };
  uint8_t h = c.horizontal, v = c.vertical;
  EXPECT_EQ(RowText(2, 1, 7), s({'b', c.topLeft, h, h, h, c.topRight, 'b'}));
  EXPECT_EQ(RowText(3, 1, 7), s({'c', v, 'c', 'c', 'c', v, 'c'}));
  EXPECT_EQ(RowText(4, 1, 7), s({'d', v, 'd', 'd', 'd', v, 'd'}));
  EXPECT_EQ(RowText(5, 1, 7), s({'e', c.bottomLeft, h, h, h, c.bottomRight, 'e'}));
  EXPECT_EQ(RowAttributes(2, 2, 6), AttributeRun(0x1E, 5));
  EXPECT_EQ(RowAttributes(3, 1, 7), "071E0707071E07");
  EXPECT_EQ(RowText(1), Repeat('a', 80));
  EXPECT_EQ(RowText(6), Repeat('f', 80));
}

// Style 3 takes its horizontal line from style 1 and its vertical from style 2; style 4 does the
// reverse. A style beyond the table is itself the character, cut to its low byte: 42 is '*', and
// 0x123 gives 0x23, '#'.
INSTANTIATE_TEST_SUITE_P(Styles, DrawFrameStyles,
                         ::testing::Values(FrameCase{0, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20},
                                           FrameCase{1, 0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3},
                                           FrameCase{2, 0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA},
                                           FrameCase{3, 0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA},
                                           FrameCase{4, 0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3},
                                           FrameCase{42, '*', '*', '*', '*', '*', '*'},
                                           FrameCase{0x123, '#', '#', '#', '#', '#', '#'}));

TEST_F(ScreenWriterTest, NarrowFramesHaveNoHorizontalLines) {
  FillWithRowMarks();
  DrawFrame(3, 2, 4, 3, 7, 0, 1);    // two columns wide
  DrawFrame(10, 2, 10, 3, 7, 0, 1);  // one column: corners only, right one on top
  // The literals are split because a hex escape takes in every hex digit that follows it, and b
  // and c are hex digits.
  EXPECT_EQ(RowText(2, 1, 11),
            "bb\xDA\xBF"
            "bbbbb\xBF"
            "b");
  EXPECT_EQ(RowText(3, 1, 11),
            "cc\xC0\xD9"
            "ccccc\xD9"
            "c");
}

// Right edge 300 does not fit in a byte and bottom row 27 lies below the grid. The corner at
// (70,24) is still drawn, and the buffer keeps its 25 rows of 80 cells at two bytes each.
TEST_F(ScreenWriterTest, FrameOffTheRightEdgeNeverWritesOutsideTheGrid) {
  FillWithRowMarks();
  DrawFrame(70, 24, 300, 27, 7, 0, 1);
  EXPECT_EQ(TheConsole().cells.size(), 25u * 160u);
  EXPECT_EQ(RowText(24, 70, 70), "\xDA");
  EXPECT_EQ(RowText(1), Repeat('a', 80));
}

// The panel spans columns 8 to 72, and its frame stands in columns 9 and 71 with 61 cells between.
// Only the sides are inset: the top and bottom lines lie on the panel's own first and last rows, 6
// and 20.
TEST_F(ScreenWriterTest, DrawPanelBlanksTheRectangleWithTheFrameOneColumnInside) {
  FillWithRowMarks();
  DrawPanel(8, 6, 72, 20, 15, 1, 1);
  std::string top = std::string(7, 'f') + " \xDA" + Repeat('\xC4', 61) + "\xBF " + Repeat('f', 8);
  std::string bottom =
      std::string(7, 't') + " \xC0" + Repeat('\xC4', 61) + "\xD9 " + Repeat('t', 8);
  EXPECT_EQ(RowText(6), top);
  EXPECT_EQ(RowText(20), bottom);
  for (uint8_t row = 7; row <= 19; ++row) {
    std::string mark(1, static_cast<char>('a' + row - 1));
    std::string side =
        Repeat(mark[0], 7) + " \xB3" + Repeat(' ', 61) + "\xB3 " + Repeat(mark[0], 8);
    EXPECT_EQ(RowText(row), side) << "row " << int(row);
  }
  for (uint8_t row = 6; row <= 20; ++row) {
    EXPECT_EQ(RowAttributes(row),
              AttributeRun(0x07, 7) + AttributeRun(0x1F, 65) + AttributeRun(0x07, 8));
  }
  EXPECT_EQ(RowText(5), Repeat('e', 80));
  EXPECT_EQ(RowText(21), Repeat('u', 80));
}

// 80 is the last count that is honoured; 81 and above give a single character rather than 80.
// FillString has no such limit, and it takes its arguments in the other order.
TEST(StringMakers, RepeatCharGivesOneCopyAboveEighty) {
  struct {
    uint8_t count;
    uint8_t expectedLength;
  } cases[] = {{0, 0}, {1, 1}, {79, 79}, {80, 80}, {81, 1}, {255, 1}};
  for (const auto& c : cases) {
    CountedString s = RepeatChar(c.count, '-');
    EXPECT_EQ(ToStdString(s), Repeat('-', c.expectedLength)) << int(c.count);
  }
}

TEST(StringMakers, FillStringGivesAnyCount) {
  for (uint8_t count : std::initializer_list<uint8_t>{0, 1, 81, 255}) {
    EXPECT_EQ(ToStdString(FillString('x', count)), Repeat('x', count)) << int(count);
  }
}

// Type 1 is the monochrome display, where both calls leave the flag alone; types 2 and 3 switch it
// off and on. Restart leaves blinking enabled, which the type 1 case relies on.
TEST_F(ScreenWriterTest, BlinkSwitchActsOnlyOnColourDisplays) {
  struct {
    uint8_t videoType;
    bool afterDisable;
  } cases[] = {{1, true}, {2, false}, {3, false}};
  for (const auto& c : cases) {
    Restart(25, c.videoType != 1);
    DisableBlink(c.videoType);
    EXPECT_EQ(TheConsole().blinkEnabled, c.afterDisable) << int(c.videoType);
    EnableBlink(c.videoType);
    EXPECT_TRUE(TheConsole().blinkEnabled) << int(c.videoType);
  }
  Restart(25, true);
  // The loop cannot show that EnableBlink ignores type 1, since the flag is already true there, so
  // it is cleared by hand first.
  TheConsole().blinkEnabled = false;
  EnableBlink(1);
  EXPECT_FALSE(TheConsole().blinkEnabled);
}

}  // namespace
