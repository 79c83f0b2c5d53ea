// The information box: its frame and colours, the centred lines, and the
// screen and cursor given back exactly by whatever key closes it.
#include "viewer/information_box.h"

#include <gtest/gtest.h>

#include "console/cursor.h"
#include "console/windows.h"
#include "tests/support/grid_dump.h"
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

// ---------------------------------------------------------------- heights

const std::string kTopEdge = " \xDA" + std::string(61, '\xC4') + "\xBF ";
const std::string kBottomEdge = " \xC0" + std::string(61, '\xC4') + "\xD9 ";

std::vector<std::string> TenLines() {
  std::vector<std::string> lines;
  for (unsigned n = 1; n <= 10; ++n) lines.push_back("Info line " + std::to_string(n));
  return lines;
}

// The row that shows "Info line N" inside the box, 0 when none does.
unsigned RowOfInfoLine(const std::vector<uint8_t>& cells, unsigned rows, unsigned n) {
  const std::string text = "Info line " + std::to_string(n) + " ";
  for (unsigned row = 1; row <= rows; ++row) {
    if (RowText(cells, static_cast<uint8_t>(row)).find(text) != std::string::npos) return row;
  }
  return 0;
}

// Both status lines stand whole around the box, on whatever height.
void ExpectStatusLines(const std::vector<uint8_t>& cells, uint8_t rows, const std::string& label) {
  EXPECT_EQ(RowText(cells, 1, 1, 4), "Test") << label;
  EXPECT_EQ(RowText(cells, 1, 65, 80), "         <I>nfo ") << label;
  EXPECT_EQ(RowText(cells, rows, 1, 4), " L: ") << label;
  EXPECT_EQ(RowText(cells, rows, 74, 80), "<Q>uit ") << label;
}

struct BoxHeightCase {
  uint8_t rows;
  uint8_t top, bottom;  // the frame's rows
  unsigned firstRow;    // the row of information line 1
  unsigned lastShown;   // the last information line in sight
};

// Started at each height, the box stands between the status lines: at rows 6
// to 20 where they are text rows, moved up and then lower below that, its
// lines scrolled when they cannot all show, with a down arrow beside them.
TEST(InformationBoxTest, FitsBetweenTheStatusLinesOnEveryHeight) {
  const BoxHeightCase cases[] = {
      {25, 6, 20, 8, 10}, {60, 6, 20, 8, 10}, {21, 6, 20, 8, 10},
      {20, 5, 19, 7, 10}, {17, 2, 16, 4, 10}, {16, 2, 15, 4, 10},
      {14, 2, 13, 3, 10}, {12, 2, 11, 3, 8},  {10, 2, 9, 3, 6},
  };
  for (const BoxHeightCase& c : cases) {
    const std::string label = std::to_string(c.rows) + " rows";
    Edge edge;
    edge.Type("I");
    RunSession(edge, WithInfo(TenLines()), WithRows(c.rows));
    const std::vector<uint8_t>& cells = edge.presentedCells;
    EXPECT_EQ(RowText(cells, c.top, 8, 72), kTopEdge) << label;
    EXPECT_EQ(RowText(cells, c.bottom, 8, 72), kBottomEdge) << label;
    for (uint8_t row = c.top; row <= c.bottom; ++row) {
      EXPECT_EQ(RowAttributes(cells, row, 8, 72), AttributeRun(0x1F, 65)) << label << " " << +row;
    }
    ExpectStatusLines(cells, c.rows, label);
    EXPECT_EQ(RowOfInfoLine(cells, c.rows, 1), c.firstRow) << label;
    EXPECT_EQ(RowOfInfoLine(cells, c.rows, c.lastShown), c.firstRow + c.lastShown - 1) << label;
    EXPECT_EQ(RowOfInfoLine(cells, c.rows, c.lastShown + 1), 0u) << label;
    const bool scrolls = c.lastShown < 10;
    EXPECT_EQ(RowText(cells, static_cast<uint8_t>(c.firstRow + c.lastShown - 1), 10, 10),
              scrolls ? "\x19" : " ")
        << label;
    EXPECT_EQ(RowText(cells, static_cast<uint8_t>(c.firstRow), 10, 10), " ") << label;
  }
}

// The lines of a box that scrolls move by the keys the menu uses; the arrows
// beside them say what is out of sight; any other key closes the box, and the
// page comes back as it was.
TEST(InformationBoxTest, LinesThatDoNotFitScrollByTheArrowKeys) {
  const struct {
    const char* name;
    std::vector<std::pair<uint8_t, bool>> keys;
    unsigned firstShown;  // the information line on row 3
    const char* above;
    const char* below;
  } cases[] = {
      {"Down", {{key::kDown, true}}, 2, "\x18", "\x19"},
      {"Down four times, one past the end",
       {{key::kDown, true},
        {key::kDown, true},
        {key::kDown, true},
        {key::kDown, true},
        {key::kDown, true}},
       5,
       "\x18",
       " "},
      {"End, then Up", {{key::kEnd, true}, {key::kUp, true}}, 4, "\x18", "\x19"},
      {"PgDn, then Home", {{key::kPgDn, true}, {key::kHome, true}}, 1, " ", "\x19"},
      {"PgDn", {{key::kPgDn, true}}, 5, "\x18", " "},
      {"Up at the top", {{key::kUp, true}}, 1, " ", "\x19"},
  };
  for (const auto& c : cases) {
    Edge edge;
    edge.Type("I");
    for (auto [code, extended] : c.keys) edge.Key(code, extended);
    RunSession(edge, WithInfo(TenLines()), WithRows(10));
    const std::vector<uint8_t>& cells = edge.presentedCells;
    EXPECT_EQ(RowOfInfoLine(cells, 10, c.firstShown), 3u) << c.name;
    EXPECT_EQ(RowOfInfoLine(cells, 10, c.firstShown + 5), 8u) << c.name;
    EXPECT_EQ(RowText(cells, 3, 10, 10), c.above) << c.name;
    EXPECT_EQ(RowText(cells, 8, 10, 10), c.below) << c.name;
    EXPECT_EQ(TheConsole().windowStack.size(), 1u) << c.name << ": still open";
  }

  Edge reference;
  RunSession(reference, WithInfo(TenLines()), WithRows(10));
  const std::string page = ScreenDump();
  Edge closing;
  closing.Type("I").Key(key::kDown, true).Type("x");
  RunSession(closing, WithInfo(TenLines()), WithRows(10));
  EXPECT_TRUE(TheConsole().windowStack.empty());
  EXPECT_EQ(ScreenDump(), page);
  EXPECT_EQ(View().currentLine, 1);
}

// A new height while the box is open gives the page that height and draws
// the box whole again for it, lower or taller, scrolled as far as it was.
TEST(InformationBoxTest, ANewHeightWhileOpenDrawsTheBoxAgainForIt) {
  Edge edge;
  edge.Key(key::kPgDn, true).Type("I").Resize(12).Key(key::kDown, true).Key(key::kDown, true);
  edge.Resize(10).Resize(40);
  RunSession(edge, WithInfo(TenLines()));
  const std::vector<uint8_t>& cells = edge.presentedCells;
  EXPECT_EQ(TheConsole().screenRows, 40);
  EXPECT_EQ(RowText(cells, 6, 8, 72), kTopEdge);
  EXPECT_EQ(RowText(cells, 20, 8, 72), kBottomEdge);
  EXPECT_EQ(RowOfInfoLine(cells, 40, 1), 8u) << "all ten lines fit again";
  EXPECT_EQ(RowOfInfoLine(cells, 40, 10), 17u);
  EXPECT_EQ(RowText(cells, 30, 1, 7), "Line 51") << "the page of 40 rows from line 23";
  ExpectStatusLines(cells, 40, "40 rows");

  Edge lower;
  lower.Type("I").Resize(12).Key(key::kDown, true).Key(key::kDown, true).Resize(10);
  RunSession(lower, WithInfo(TenLines()));
  EXPECT_EQ(RowText(lower.presentedCells, 2, 8, 72), kTopEdge);
  EXPECT_EQ(RowText(lower.presentedCells, 9, 8, 72), kBottomEdge);
  EXPECT_EQ(RowOfInfoLine(lower.presentedCells, 10, 3), 3u) << "scrolled by two, as before";
  ExpectStatusLines(lower.presentedCells, 10, "10 rows");

  Edge closed;
  closed.Type("I").Resize(12).Key(key::kDown, true).Key(key::kF1, true);
  RunSession(closed, WithInfo(TenLines()));
  EXPECT_TRUE(TheConsole().windowStack.empty());
  EXPECT_EQ(RowText(11, 1, 7), "Line 10") << "the page of 12 rows, whole again";
  ExpectStatusLines(TheConsole().cells, 12, "closed on 12 rows");
}

}  // namespace
