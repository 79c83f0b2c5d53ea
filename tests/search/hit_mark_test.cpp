// The search hit's mark on the whole headless reader: it belongs to the
// search's record, so a new terminal height (during the Find questions or on
// the page afterwards) draws the page again with the hit placed by the hit-row
// rule of the new height and marked; it goes once the view moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/text_search.h"
#include "tests/support/grid_dump.h"
#include "tests/support/headless_reader.h"
#include "viewer/display/viewer_state.h"

namespace {

constexpr unsigned kHitLine = 50;
const std::string kHitText = "Line 50 the needle";
constexpr uint8_t kNeedleColumn = 13;  // "needle" after "Line 50 the "

TestManuscript Book() {
  return LinesWith(100, {{kHitLine, kHitText}});
}

void QueueFind(ScriptedEdge& e) {
  e.Type("F").Type("needle").Key(key::kEnter).Type("G");
}

// Every cell of the grid in the found attribute, as "row:column".
std::vector<std::string> FoundCells() {
  std::vector<std::string> cells;
  const Console& console = TheConsole();
  for (unsigned row = 1; row <= console.screenRows; ++row) {
    for (unsigned column = 1; column <= kScreenColumns; ++column) {
      const size_t at = (row - 1) * kRowBytes + (column - 1) * 2 + 1;
      if (console.cells[at] == TheViewer().foundAttribute)
        cells.push_back(std::to_string(row) + ":" + std::to_string(column));
    }
  }
  return cells;
}

std::vector<std::string> NeedleOnRow(unsigned row) {
  std::vector<std::string> cells;
  for (unsigned column = kNeedleColumn; column < kNeedleColumn + 6u; ++column)
    cells.push_back(std::to_string(row) + ":" + std::to_string(column));
  return cells;
}

struct MarkCase {
  const char* name;
  void (*script)(ScriptedEdge&);
  uint8_t rows;        // the height at the end
  unsigned topLine;    // the view's first line then
  unsigned markedRow;  // the row whose "needle" is marked; 0: nothing marked
};

TEST(HitMarkTest, TheMarkFollowsTheRecordThroughNewHeightsUntilTheViewMoves) {
  const MarkCase cases[] = {
      {"no new height", [](ScriptedEdge& e) { QueueFind(e); }, 25, 40, 12},
      {"lower during the Find prompt",
       [](ScriptedEdge& e) { e.Type("F").Resize(20).Type("needle").Key(key::kEnter).Type("G"); },
       20, 40, 12},
      {"below twelve rows at the scope question: the last text row",
       [](ScriptedEdge& e) { e.Type("F").Type("needle").Key(key::kEnter).Resize(12).Type("G"); },
       12, 41, 11},
      {"lower on the page after the hit",
       [](ScriptedEdge& e) {
         e.Type("F").Resize(20).Type("needle").Key(key::kEnter).Type("G").Resize(12);
       },
       12, 41, 11},
      {"lower, then taller again",
       [](ScriptedEdge& e) {
         QueueFind(e);
         e.Resize(12).Resize(10).Resize(40);
       },
       40, 40, 12},
      {"the information box over it, lowered while open",
       [](ScriptedEdge& e) {
         QueueFind(e);
         e.Type("I").Resize(12).Key(key::kF1, true);
       },
       12, 41, 11},
      {"a new scheme draws the page again",
       [](ScriptedEdge& e) {
         QueueFind(e);
         e.Key(key::kAltC, true);
       },
       25, 40, 12},
      {"a Repeat that finds nothing more",
       [](ScriptedEdge& e) {
         QueueFind(e);
         e.Type("R");
       },
       25, 40, 12},
      {"Down moves the view: the mark goes",
       [](ScriptedEdge& e) {
         QueueFind(e);
         e.Key(key::kDown, true);
       },
       25, 41, 0},
      {"Down, then a new height: no mark comes back",
       [](ScriptedEdge& e) {
         QueueFind(e);
         e.Key(key::kDown, true).Resize(20);
       },
       20, 41, 0},
      {"sideways and back",
       [](ScriptedEdge& e) {
         QueueFind(e);
         e.Key(key::kRight, true).Key(key::kLeft, true).Resize(30);
       },
       30, 40, 0},
  };
  for (const MarkCase& c : cases) {
    ScriptedEdge edge;
    c.script(edge);
    RunSession(edge, Book());
    EXPECT_EQ(View().screenRows, c.rows) << c.name;
    EXPECT_EQ(View().currentLine, c.topLine) << c.name;
    const std::vector<std::string> expected =
        c.markedRow == 0 ? std::vector<std::string>{} : NeedleOnRow(c.markedRow);
    EXPECT_EQ(FoundCells(), expected) << c.name;
    if (c.markedRow != 0) {
      EXPECT_EQ(RowText(static_cast<uint8_t>(c.markedRow), 1, 18), kHitText) << c.name;
    }
  }
}

}  // namespace
