// The information box: its frame and colours, the centred lines, and the
// screen and cursor given back exactly by whatever key closes it.
#include "viewer/information_box.h"

#include <gtest/gtest.h>

#include "console/cursor.h"
#include "console/grid_dump.h"
#include "console/windows.h"
#include "tests/support/headless_reader.h"
#include "viewer/display/viewer_state.h"

namespace {

using Edge = ScriptedEdge;

// The 100 numbered lines under the box give the page real text, so damage around or beneath the
// box shows up.
TestManuscript WithInfo(std::vector<std::string> info) {
  TestManuscript m = NumberedLines(100);
  m.infoLines = std::move(info);
  return m;
}

// The script ends after I, so the run stops while the box waits and the last presented grid still
// holds it. Columns 8 to 72 are 65 cells: a blank, a corner, 61 line cells, a corner and a blank.
TEST(InformationBoxTest, FramedBoxWithCentredLines) {
  Edge edge;
  edge.Type("I");
  RunSession(edge, WithInfo({std::string(40, 'f'), "", std::string(58, 'w'), "odd"}));
  // The box waits for its key: the grid presented then shows it.
  EXPECT_EQ(RowText(edge.presentedCells, 6, 8, 72), " \xDA" + std::string(61, '\xC4') + "\xBF ");
  EXPECT_EQ(RowText(edge.presentedCells, 20, 8, 72), " \xC0" + std::string(61, '\xC4') + "\xD9 ");
  EXPECT_EQ(RowText(edge.presentedCells, 7, 8, 10), " \xB3 ");
  EXPECT_EQ(RowText(edge.presentedCells, 7, 70, 72), " \xB3 ");
  for (uint8_t row = 6; row <= 20; ++row) {
    EXPECT_EQ(RowAttributes(edge.presentedCells, row, 8, 72), AttributeRun(0x1F, 65)) << int{row};
  }
  EXPECT_EQ(RowText(edge.presentedCells, 7, 1, 7), "Line 6 ") << "the page around the box stays";
  // Centring rounds the left part down. In the 61 inner cells starting at column 10, 40 letters
  // leave 21 spare, 10 of them on the left, so the text covers columns 20 to 59.
  EXPECT_EQ(RowText(edge.presentedCells, 8, 19, 60), " " + std::string(40, 'f') + " ");
  // The empty second string still takes up a row of its own, so the w's stand on row 10.
  EXPECT_EQ(RowText(edge.presentedCells, 9, 10, 70), std::string(61, ' '));
  EXPECT_EQ(RowText(edge.presentedCells, 10, 10, 69), " " + std::string(58, 'w') + " ");
  EXPECT_EQ(RowText(edge.presentedCells, 11, 38, 42), " odd ");
  EXPECT_EQ(RowText(edge.presentedCells, 12, 10, 70), std::string(61, ' '));
}

TEST(InformationBoxTest, EmptyBoxStillWaitsForAKey) {
  Edge edge;
  edge.Type("I");
  ReaderOptions options;
  options.colourDisplay = false;
  RunSession(edge, WithInfo({}), options);
  EXPECT_EQ(RowText(edge.presentedCells, 6, 9, 9), "\xDA");
  for (uint8_t row = 7; row <= 19; ++row) {
    EXPECT_EQ(RowText(edge.presentedCells, row, 10, 70), std::string(61, ' ')) << int{row};
    EXPECT_EQ(RowAttributes(edge.presentedCells, row, 8, 72), AttributeRun(0x07, 65)) << int{row};
  }
  EXPECT_EQ(TheConsole().windowStack.size(), 1u) << "still open while it waits";
}

TEST(InformationBoxTest, AnyKeyClosesItAndPutsEverythingBack) {
  Edge reference;
  reference.Key(key::kPgDn, true);
  const TestManuscript m = WithInfo({"Information", "More"});
  RunSession(reference, m);
  // Copied now, because the next RunSession replaces the program-wide console state.
  const std::string screen = ScreenDump(), attributes = AttributeDump();
  const CursorState cursor = GetCursorState();

  // Down and q would act in the main loop, so they show that the box swallows its closing key.
  const std::pair<uint8_t, bool> closingKeys[] = {
      {'x', false}, {key::kEsc, false}, {key::kDown, true}, {key::kF1, true}, {'q', false}};
  for (auto [code, extended] : closingKeys) {
    Edge edge;
    edge.Key(key::kPgDn, true).Type("I").Key(code, extended);
    SessionResult result = RunSession(edge, m);
    EXPECT_FALSE(result.ended) << int{code} << ": the key only closes the box";
    EXPECT_EQ(ScreenDump(), screen) << int{code};
    EXPECT_EQ(AttributeDump(), attributes) << int{code};
    CursorState after = GetCursorState();
    EXPECT_EQ(after.column, cursor.column);
    EXPECT_EQ(after.row, cursor.row);
    EXPECT_EQ(after.startLine, cursor.startLine);
    EXPECT_EQ(after.endLine, cursor.endLine);
    EXPECT_EQ(View().currentLine, 23) << int{code} << ": the page did not move";
    EXPECT_TRUE(TheConsole().windowStack.empty());
  }
}

}  // namespace
