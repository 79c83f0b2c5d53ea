// The section menu on screens of fewer than 25 rows and when the terminal's
// height changes while it is open: the entries move up until they end above
// the prompt, a column that still does not fit scrolls so that the highlight
// is always on the screen, and no title is ever covered by the prompt, the
// frame or the headings.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "console/cursor.h"
#include "tests/support/grid_dump.h"
#include "tests/support/headless_reader.h"
#include "viewer/display/viewer_state.h"

namespace {

constexpr unsigned kWidth = 10;
constexpr TextAttribute kHighlight = 0x30;  // menu style 1 on a colour display
const std::string kPrompt = "Use arrow keys or type letters: ";

// Titles "E01xxxxxxx", "E02xxxxxxx"...: each one found by its own text.
std::vector<std::string> Titles(unsigned count) {
  std::vector<std::string> titles;
  for (unsigned k = 1; k <= count; ++k) {
    std::string t = (k < 10 ? "E0" : "E") + std::to_string(k);
    t.resize(kWidth, 'x');
    titles.push_back(t);
  }
  return titles;
}

TestManuscript MenuBook(unsigned count, unsigned headings) {
  TestManuscript m = TitledSections(Titles(count));
  const char* const lines[] = {"FIRST HEADING", "SECOND HEADING", "THIRD HEADING"};
  for (unsigned t = 0; t < headings; ++t) m.headings.push_back(lines[t]);
  return m;
}

struct Place {
  uint8_t column;
  uint8_t row;
};

// Where each title stands on the grid now, {0, 0} when it is not shown.
std::vector<Place> PlacesOf(const std::vector<std::string>& titles) {
  std::vector<Place> places(titles.size(), Place{0, 0});
  for (unsigned row = 1; row <= TheConsole().screenRows; ++row) {
    const std::string text = RowText(static_cast<uint8_t>(row));
    for (size_t k = 0; k < titles.size(); ++k) {
      size_t at = text.find(titles[k]);
      if (at != std::string::npos) {
        places[k] = {static_cast<uint8_t>(at + 1), static_cast<uint8_t>(row)};
      }
    }
  }
  return places;
}

// An edge that judges the menu screen before every key it hands over, as
// long as the menu is the one waiting, and keeps what it found.
class MenuWatchingEdge : public ScriptedEdge {
 public:
  MenuWatchingEdge(unsigned count, unsigned headings)
      : titles_(Titles(count)), headings_(headings) {}

  InputEvent ReadInput() override {
    if (!TheViewer().mainLoopWaiting) Judge();
    return ScriptedEdge::ReadInput();
  }

  std::vector<std::string> faults;
  std::set<unsigned> seen;  // every entry that has been on the screen
  unsigned judged = 0;

 private:
  void Fault(const std::string& what) {
    faults.push_back("at read " + std::to_string(judged) + ": " + what);
  }

  void Judge() {
    ++judged;
    const uint8_t rows = TheConsole().screenRows;
    const unsigned firstFree = std::max(headings_, 1u) + 1;
    const std::vector<Place> places = PlacesOf(titles_);
    for (size_t k = 0; k < places.size(); ++k) {
      if (places[k].row == 0) continue;
      seen.insert(static_cast<unsigned>(k + 1));
      if (places[k].row < firstFree || places[k].row > rows - 2) {
        Fault("title " + std::to_string(k + 1) + " on row " + std::to_string(places[k].row));
      }
    }
    const unsigned selection = TheViewer().menuSelection;
    const Place highlighted = places[selection - 1];
    if (highlighted.row == 0) {
      Fault("the highlighted title " + std::to_string(selection) + " is not on the screen");
    } else if (RowAttributes(highlighted.row, highlighted.column,
                             static_cast<uint8_t>(highlighted.column + kWidth - 1)) !=
               AttributeRun(kHighlight, kWidth)) {
      Fault("title " + std::to_string(selection) + " is not highlighted");
    }
    if (RowText(static_cast<uint8_t>(rows - 1), 18, 49) != kPrompt) Fault("the prompt is broken");
    if (RowText(rows, 1, 1) != "\xC0" || RowText(rows, 80, 80) != "\xD9") {
      Fault("the frame's bottom edge is broken");
    }
  }

  std::vector<std::string> titles_;
  unsigned headings_;
};

// The keys that walk the highlight over every entry, down and back up, and
// across the columns.
void QueueWalk(ScriptedEdge& edge, unsigned count) {
  for (unsigned k = 0; k < count; ++k) edge.Key(key::kDown, true);
  for (unsigned k = 0; k < count; ++k) edge.Key(key::kUp, true);
  edge.Key(key::kEnd, true).Key(key::kRight, true).Key(key::kRight, true);
  edge.Key(key::kLeft, true).Key(key::kHome, true).Key(key::kLeft, true);
  edge.Type("E19").Key(key::kBackspace).Type("5");
}

struct ShortScreenCase {
  unsigned count;
  unsigned headings;
  uint8_t rows;
  uint8_t firstColumn;  // x1
  uint8_t firstRow;     // the row of the first entry shown in each column
  unsigned slots;       // entries a column shows at once
};

TEST(SectionMenuHeightTest, EveryTitleIsReachableAndNoneIsCovered) {
  const ShortScreenCase cases[] = {
      {56, 0, 24, 12, 4, 19}, {56, 3, 24, 12, 4, 19}, {30, 0, 24, 16, 7, 15},
      {30, 3, 24, 16, 7, 15}, {17, 0, 24, 16, 10, 9}, {17, 3, 24, 16, 10, 9},
      {56, 0, 20, 12, 2, 17}, {56, 3, 20, 12, 4, 15}, {30, 0, 20, 16, 4, 15},
      {30, 3, 20, 16, 4, 15}, {17, 0, 20, 16, 10, 9}, {17, 3, 20, 16, 10, 9},
      {56, 0, 15, 12, 2, 12}, {56, 3, 15, 12, 4, 10}, {30, 0, 15, 16, 2, 12},
      {30, 3, 15, 16, 4, 10}, {17, 0, 15, 16, 5, 9},  {17, 3, 15, 16, 5, 9},
      {56, 0, 10, 12, 2, 7},  {56, 3, 10, 12, 4, 5},  {30, 0, 10, 16, 2, 7},
      {30, 3, 10, 16, 4, 5},  {17, 0, 10, 16, 2, 7},  {17, 3, 10, 16, 4, 5},
  };
  for (const ShortScreenCase& c : cases) {
    const std::string label = std::to_string(c.count) + " titles, " + std::to_string(c.headings) +
                              " headings, " + std::to_string(c.rows) + " rows";
    // The menu as it opens, waiting for its first key.
    ScriptedEdge opening;
    RunSession(opening, MenuBook(c.count, c.headings), WithRows(c.rows));
    const std::vector<Place> atStart = PlacesOf(Titles(c.count));
    EXPECT_EQ(atStart[0].column, c.firstColumn) << label;
    EXPECT_EQ(atStart[0].row, c.firstRow) << label;
    unsigned shownInFirstColumn = 0;
    for (const Place& p : atStart) shownInFirstColumn += p.column == c.firstColumn;
    EXPECT_EQ(shownInFirstColumn, c.slots) << label;

    MenuWatchingEdge edge(c.count, c.headings);
    QueueWalk(edge, c.count);
    RunSession(edge, MenuBook(c.count, c.headings), WithRows(c.rows));
    EXPECT_GT(edge.judged, 2 * c.count) << label;
    EXPECT_TRUE(edge.faults.empty()) << label << ": " << edge.faults.front();
    EXPECT_EQ(edge.seen.size(), c.count) << label << ": every title was on the screen";
    EXPECT_EQ(TheViewer().menuSelection, 15) << label << ": typed letters still choose";
  }
}

TEST(SectionMenuHeightTest, ArrowsBesideAColumnTellOfTitlesOutOfSight) {
  // 56 titles on 15 rows: three columns of 19, 19 and 18 entries in 12 rows,
  // their arrows in the columns just left of them (11, 35 and 59).
  ScriptedEdge edge;
  const TestManuscript book = MenuBook(56, 0);
  RunSession(edge, book, WithRows(15));
  EXPECT_EQ(RowText(2, 11, 11), " ");
  EXPECT_EQ(RowText(13, 11, 11), "\x19");
  EXPECT_EQ(RowText(13, 35, 35), "\x19");
  EXPECT_EQ(RowText(13, 59, 59), "\x19");

  ScriptedEdge atEnd;
  atEnd.Key(key::kEnd, true);
  RunSession(atEnd, book, WithRows(15));
  EXPECT_EQ(RowText(2, 60, 69), "E45xxxxxxx") << "column 3 scrolled by 6";
  EXPECT_EQ(RowText(13, 60, 69), "E56xxxxxxx");
  EXPECT_EQ(RowText(2, 59, 59), "\x18");
  EXPECT_EQ(RowText(13, 59, 59), " ");
  EXPECT_EQ(RowText(13, 11, 11), "\x19") << "column 1 is left as it was";

  // Where no column fits beside the titles (two columns of 40), none shows.
  std::vector<std::string> wide = Titles(30);
  for (std::string& t : wide) t.resize(40, 'y');
  ScriptedEdge noRoom;
  RunSession(noRoom, TitledSections(wide), WithRows(15));
  EXPECT_EQ(RowText(2, 1, 40), wide[0]);
  EXPECT_EQ(RowText(13, 1, 40), wide[11]);
  EXPECT_EQ(RowText(13, 41, 80), wide[26]);
}

TEST(SectionMenuHeightTest, OnTwentyFiveRowsOrMoreNothingMoves) {
  for (uint8_t rows : std::initializer_list<uint8_t>{25, 26, 50, 255}) {
    ScriptedEdge edge;
    RunSession(edge, MenuBook(56, 3), WithRows(rows));
    const std::vector<Place> places = PlacesOf(Titles(56));
    EXPECT_EQ(places[0].row, 5) << rows;
    EXPECT_EQ(places[18].row, 23) << rows << ": column 1 ends on row 23";
    EXPECT_EQ(places[55].row, 22) << rows;
    EXPECT_EQ(RowText(4, 11, 11), " ") << rows << ": no arrows";
    EXPECT_EQ(RowText(23, 11, 11), " ") << rows;
  }
}

TEST(SectionMenuHeightTest, ANewHeightLaysTheOpenMenuOutAgain) {
  MenuWatchingEdge edge(56, 3);
  edge.Type("E3").Resize(12);
  edge.Key(key::kDown, true).Resize(40);
  edge.Resize(10).Resize(11).Resize(17).Type("1").Key(key::kEnter);
  RunSession(edge, MenuBook(56, 3));
  EXPECT_TRUE(edge.faults.empty()) << edge.faults.front();
  EXPECT_EQ(TheViewer().menuSelection, 31) << "E3 chose 30, Down 31, then E31";
  EXPECT_EQ(View().screenRows, 17);
  EXPECT_EQ(TheConsole().cells.size(), 17u * kRowBytes);
  EXPECT_EQ(View().currentLine, 31) << "the section chosen after the resizes";
  EXPECT_EQ(RowText(17, 2, 3), "L:") << "the page on 17 rows";
}

TEST(SectionMenuHeightTest, TheMenuKeepsItsPromptAndHighlightThroughANewHeight) {
  ScriptedEdge edge;
  edge.Type("E3").Resize(12);
  RunSession(edge, MenuBook(56, 3));
  EXPECT_EQ(TheConsole().screenRows, 12);
  EXPECT_EQ(RowText(11, 18, 51), kPrompt + "E3");
  EXPECT_EQ(TheConsole().cursorColumn, 52);
  EXPECT_EQ(TheConsole().cursorRow, 11);
  EXPECT_TRUE(CursorVisible());
  EXPECT_EQ(RowText(12, 1, 2), "\xC0\xC4");
  EXPECT_EQ(RowText(1, 34, 46), "FIRST HEADING");
  const std::vector<Place> places = PlacesOf(Titles(56));
  EXPECT_GE(places[29].row, 4) << "entry 30 is highlighted and shown";
  EXPECT_LE(places[29].row, 10);

  ScriptedEdge taller;
  taller.Type("E3").Resize(12).Resize(40);
  RunSession(taller, MenuBook(56, 3));
  const std::vector<Place> again = PlacesOf(Titles(56));
  EXPECT_EQ(again[0].row, 5) << "on 40 rows the entries stand as on 25";
  EXPECT_EQ(again[29].row, 15);
  EXPECT_EQ(RowText(39, 18, 51), kPrompt + "E3");
  EXPECT_EQ(RowText(40, 79, 80), "\xC4\xD9");
  EXPECT_EQ(RowText(12, 1, 1), "\xB3") << "nothing left of the frame on 12 rows";
  EXPECT_EQ(RowText(30, 2, 79), std::string(78, ' '));
}

// After a new height the menu is the one a menu opened at that height and
// given the same keys shows: the same window of every column, the same
// highlight, the same letters typed, cell for cell.
TEST(SectionMenuHeightTest, ANewHeightShowsTheWindowOfAFreshStartAtThatHeight) {
  const struct {
    const char* name;
    unsigned count;
    void (*keys)(ScriptedEdge&);
    std::vector<uint8_t> heights;  // the terminal's heights after the keys, the last one counts
  } cases[] = {
      {"Up from the first entry wraps to the end",
       12,
       [](ScriptedEdge& e) { e.Key(key::kUp, true).Key(key::kUp, true); },
       {14}},
      {"down the column and a little back",
       30,
       [](ScriptedEdge& e) {
         for (int k = 0; k < 14; ++k) e.Key(key::kDown, true);
         for (int k = 0; k < 4; ++k) e.Key(key::kUp, true);
       },
       {12}},
      {"three columns, End, Home and across",
       56,
       [](ScriptedEdge& e) {
         e.Key(key::kEnd, true).Key(key::kUp, true).Key(key::kLeft, true);
         e.Key(key::kHome, true).Key(key::kDown, true).Type("E4");
       },
       {15}},
      {"lower, lower still, then taller",
       56,
       [](ScriptedEdge& e) {
         e.Key(key::kEnd, true);
         for (int k = 0; k < 8; ++k) e.Key(key::kUp, true);
       },
       {20, 10, 13}},
  };
  for (const auto& c : cases) {
    const uint8_t rows = c.heights.back();
    ScriptedEdge fresh;
    c.keys(fresh);
    RunSession(fresh, MenuBook(c.count, 0), WithRows(rows));
    const std::string freshText = ScreenDump();
    const std::string freshColours = AttributeDump();
    const uint8_t freshSelection = TheViewer().menuSelection;

    ScriptedEdge resized;
    c.keys(resized);
    for (uint8_t height : c.heights) resized.Resize(height);
    RunSession(resized, MenuBook(c.count, 0));
    EXPECT_EQ(TheConsole().screenRows, rows) << c.name;
    EXPECT_EQ(TheViewer().menuSelection, freshSelection) << c.name;
    EXPECT_EQ(ScreenDump(), freshText) << c.name;
    EXPECT_EQ(AttributeDump(), freshColours) << c.name;
  }
}

}  // namespace
