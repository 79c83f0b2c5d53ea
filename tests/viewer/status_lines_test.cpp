// The two status lines: the fixed texts with their output words, the last
// shown line and the rounded percentage, and the current section's title.
#include "viewer/display/status_lines.h"

#include <gtest/gtest.h>

#include "tests/support/grid_dump.h"
#include "tests/support/headless_reader.h"
#include "viewer/display/colour_schemes.h"
#include "viewer/display/viewer_state.h"

namespace {

// The parts of the bottom row must add up to 80 columns: 14 for the line and percentage, these 39,
// 19 for the output words and 8 for the quit key.
const std::string kKeys = "\x18/\x19, PgUp/Dn,Hm,End, <F>ind, <R>epeat, ";

TEST(StatusBarsTest, BottomLineCarriesTheOfferedOutputWords) {
  struct Case {
    uint8_t permissions;
    std::string words;  // 19 characters
  };
  // 7 contains the bits of both 1 and 2 but expects blanks, so the words cannot come from testing
  // those two bits alone.
  const Case cases[] = {
      {0, std::string(19, ' ')},  {1, "<P>rint,           "}, {2, "<T>o file,         "},
      {3, "<P>rint, <T>o file,"}, {7, std::string(19, ' ')},
  };
  for (const Case& c : cases) {
    ScriptedEdge edge;
    TestManuscript m = NumberedLines(623);
    m.outputPermissions = c.permissions;
    StartHeadlessReader(edge, m);
    DrawStatusBars();
    EXPECT_EQ(RowText(25), " L:   23   4% " + kKeys + c.words + " <Q>uit ") << int{c.permissions};
    EXPECT_EQ(RowAttributes(25), AttributeRun(TheViewer().statusAttribute, 80));
  }
}

TEST(StatusBarsTest, TopBarWithoutMenuTitlesShowsOnlyInfo) {
  ScriptedEdge edge;
  TestManuscript m = NumberedLines(10);
  m.title = "A Small Book";
  StartHeadlessReader(edge, m);
  DrawStatusBars();
  // The 12 characters of the title and 52 blanks fill columns 1 to 64; the key hints take the last
  // 16, with blanks where <M>enu would stand.
  EXPECT_EQ(RowText(1), "A Small Book" + std::string(52, ' ') + "         <I>nfo ");
  EXPECT_EQ(RowAttributes(1), AttributeRun(TheViewer().statusAttribute, 80));
}

TEST(StatusBarsTest, SingleMenuTitleIsAlwaysTheSectionTitle) {
  ScriptedEdge edge;
  TestManuscript m = SectionedLines(100, {1});
  m.menuTitles = {"Only Part"};
  StartHeadlessReader(edge, m);
  for (uint16_t line : std::initializer_list<uint16_t>{1, 50, 99}) {
    SetTopLine(line);
    DrawStatusBars();
    EXPECT_EQ(RowText(1, 65, 80), " <I>nfo, <M>enu ");
    // 11 characters centred in columns 23 to 64 start at column 38.
    EXPECT_EQ(RowText(1, 23, 64), std::string(15, ' ') + "\x15-Only Part" + std::string(16, ' '));
  }
}

TEST(BottomStatusTest, LastShownLineAndPercentage) {
  struct Case {
    unsigned lines;
    uint8_t rows;
    uint16_t linesAbove;
    std::string shown;  // columns 4 to 13
  };
  // The last shown line is the lines above plus the rows less two, capped at the line count: 1 +
  // 23 = 24 of 64 is 37.5 percent, and 89 + 23 = 112 becomes 100. In the last case 16023 times 100
  // exceeds 16 bits, so a product kept that narrow would give a wrong percentage.
  const Case cases[] = {
      {623, 25, 0, "   23   4%"},  {64, 25, 1, "   24  38%"},  // 37.5 rounds away from zero
      {64, 25, 0, "   23  36%"},                               // 35.9
      {100, 25, 89, "  100 100%"},                             // the window reaches past the end
      {1, 25, 0, "    1 100%"},    {40, 50, 0, "   40 100%"},
      {200, 50, 0, "   48  24%"},  {16800, 25, 16000, "16023  95%"},
  };
  for (const Case& c : cases) {
    ScriptedEdge edge;
    TestManuscript m;
    m.lines.assign(c.lines, "x");  // short lines, so that 16,800 of them fit
    StartHeadlessReader(edge, m, WithRows(c.rows));
    SetTopLine(static_cast<uint16_t>(c.linesAbove + 1));
    DrawStatusBars();
    EXPECT_EQ(RowText(c.rows, 1, 17), " L:" + c.shown + " \x18/\x19")
        << c.lines << "/" << c.linesAbove;
  }
}

TEST(BottomStatusTest, SectionTitleFollowsTheCurrentLine) {
  struct Case {
    uint16_t currentLine;
    std::string title;
  };
  const Case cases[] = {{1, "Alpha"},   {2, "Alpha"},   {156, "Alpha"}, {157, "Beta "},
                        {204, "Beta "}, {205, "Gamma"}, {400, "Gamma"}};
  ScriptedEdge edge;
  TestManuscript m = SectionedLines(623, {3, 157, 205});
  m.menuTitles = {"Alpha", "Beta", "Gamma"};
  StartHeadlessReader(edge, m);
  for (const Case& c : cases) {
    SetTopLine(c.currentLine);
    DrawBottomStatus();
    // 7 characters centred in columns 23 to 64 start at column 40.
    EXPECT_EQ(RowText(1, 40, 46), "\x15-" + c.title) << c.currentLine;
  }
}

TEST(BottomStatusTest, EachSectionTitleCoversTheOneBefore) {
  ScriptedEdge edge;
  TestManuscript m = SectionedLines(100, {1, 50});
  m.title = "A Title Of Twenty-Nine Chars!";
  m.menuTitles = {"Ten chars!", "Two"};
  StartHeadlessReader(edge, m);
  DrawStatusBars();
  EXPECT_EQ(RowText(1, 1, 37), m.title + std::string(8, ' '));
  EXPECT_EQ(RowText(1, 38, 49), "\x15-Ten chars!");
  SetTopLine(60);
  DrawBottomStatus();
  // The shorter title starts at the same column 38 and is padded with seven blanks, which wipe out
  // the rest of the ten characters before it.
  EXPECT_EQ(RowText(1, 38, 49), "\x15-Two       ");
  EXPECT_EQ(RowText(1, 50, 64), std::string(15, ' '));
}

TEST(BottomStatusTest, WidestTitleFillsColumns23To64OverTheBookTitle) {
  ScriptedEdge edge;
  TestManuscript m = SectionedLines(100, {1, 50});
  m.title = "A Title Of Twenty-Nine Chars!";
  // Forty characters and the two before them take all 42 columns from 23 to 64, so the last 7 of
  // the book title's 29 characters are covered.
  m.menuTitles = {std::string(40, 'W'), "Short"};
  StartHeadlessReader(edge, m);
  DrawStatusBars();
  EXPECT_EQ(RowText(1, 1, 22), "A Title Of Twenty-Nine");
  EXPECT_EQ(RowText(1, 23, 64), "\x15-" + std::string(40, 'W'));
  EXPECT_EQ(RowText(1, 65, 80), " <I>nfo, <M>enu ");
}

}  // namespace
