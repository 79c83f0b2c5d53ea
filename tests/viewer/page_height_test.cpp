// The page follows the terminal's height: on the page at once, keeping its
// first line; while a command has the screen, that command keeps its grid and
// the page takes the new height when it ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cursor.h"
#include "tests/support/checking_edge.h"
#include "tests/support/grid_dump.h"
#include "tests/support/headless_reader.h"
#include "viewer/display/viewer_state.h"

namespace {

std::string Padded(const std::string& text, size_t width) {
  std::string padded = text;
  padded.resize(width, ' ');
  return padded;
}

// The bottom status's line number, right-aligned in columns 4 to 8.
std::string LastLineField(unsigned line) {
  std::string number = std::to_string(line);
  return std::string(5 - number.size(), ' ') + number;
}

// The page on the grid: `rows` rows, line `top` on row 2 and every text row
// after it, the status lines at both ends.
void ExpectPage(uint8_t rows, unsigned top, unsigned lineCount, const std::string& label) {
  ASSERT_EQ(TheConsole().screenRows, rows) << label;
  ASSERT_EQ(TheConsole().cells.size(), size_t{rows} * kRowBytes) << label;
  EXPECT_EQ(View().screenRows, rows) << label;
  EXPECT_EQ(View().currentLine, top) << label;
  EXPECT_EQ(View().linesAbove, top - 1) << label;
  EXPECT_EQ(RowText(1, 1, 4), "Test") << label;
  EXPECT_EQ(RowText(1, 65, 80), "         <I>nfo ") << label;
  for (unsigned row = 2; row < rows; ++row) {
    const unsigned line = top + row - 2;
    const std::string expected = line <= lineCount ? "Line " + std::to_string(line) : "";
    ASSERT_EQ(RowText(static_cast<uint8_t>(row), 1, 10), Padded(expected, 10))
        << label << ", row " << row;
  }
  const unsigned last = std::min(top + rows - 3, lineCount);
  EXPECT_EQ(RowText(rows, 1, 3), " L:") << label;
  EXPECT_EQ(RowText(rows, 4, 8), LastLineField(last)) << label;
  EXPECT_EQ(RowText(rows, 74, 80), "<Q>uit ") << label;
}

struct HeightCase {
  const char* name;
  void (*script)(ScriptedEdge&);
  uint8_t rows;  // the height at the end
  unsigned top;  // the first line shown then
};

TEST(PageHeightTest, ThePageTakesANewHeightAtOnceAndKeepsItsFirstLine) {
  const HeightCase cases[] = {
      {"taller at the top", [](ScriptedEdge& e) { e.Resize(40); }, 40, 1},
      {"lower at the top", [](ScriptedEdge& e) { e.Resize(10); }, 10, 1},
      {"taller after PgDn", [](ScriptedEdge& e) { e.Key(key::kPgDn, true).Resize(40); }, 40, 23},
      {"taller at the end: rows past it blank",
       [](ScriptedEdge& e) { e.Key(key::kEnd, true).Resize(60); }, 60, 78},
      {"lower at the end", [](ScriptedEdge& e) { e.Key(key::kEnd, true).Resize(12); }, 12, 78},
      {"the most rows", [](ScriptedEdge& e) { e.Resize(255); }, 255, 1},
      {"PgDn steps by the new page", [](ScriptedEdge& e) { e.Resize(12).Key(key::kPgDn, true); },
       12, 10},
      {"End puts the last line on the new last row",
       [](ScriptedEdge& e) { e.Resize(12).Key(key::kEnd, true); }, 12, 91},
      {"PgUp from the end by the new page",
       [](ScriptedEdge& e) { e.Key(key::kEnd, true).Resize(30).Key(key::kPgUp, true); }, 30, 51},
      {"Down scrolls the new text rows",
       [](ScriptedEdge& e) { e.Resize(12).Key(key::kDown, true).Key(key::kDown, true); }, 12, 3},
      {"Up after growing at the end",
       [](ScriptedEdge& e) { e.Key(key::kEnd, true).Resize(40).Key(key::kUp, true); }, 40, 77},
      {"a storm of heights, the last one counts",
       [](ScriptedEdge& e) {
         for (uint8_t rows = 10; rows < 250; rows += 7)
           e.Resize(rows).Resize(static_cast<uint8_t>(260 - rows));
         e.Resize(33);
       },
       33, 1},
      {"the same height again", [](ScriptedEdge& e) { e.Resize(25).Key(key::kPgDn, true); }, 25,
       23},
      {"a height below ten is passed over",
       [](ScriptedEdge& e) { e.Resize(20).Resize(9).Resize(0); }, 20, 1},
  };
  for (const HeightCase& c : cases) {
    ScriptedEdge keys;
    c.script(keys);
    BindTestImage(NumberedLines(100));
    CheckingEdge edge(keys, 25);
    RunBoundReader(edge);
    EXPECT_TRUE(edge.violations.empty()) << c.name << ": " << edge.violations.front();
    ExpectPage(c.rows, c.top, 100, c.name);
  }
}

TEST(PageHeightTest, TheLastLineAndPercentFollowTheNewHeight) {
  ScriptedEdge edge;
  edge.Resize(12);
  RunSession(edge, NumberedLines(64));
  EXPECT_EQ(RowText(12, 4, 13), "   10  16%");  // line 10 of 64 on the last text row
  ScriptedEdge taller;
  taller.Resize(70);
  RunSession(taller, NumberedLines(64));
  EXPECT_EQ(RowText(70, 4, 13), "   64 100%");
}

// A command on the screen keeps its grid through a new height; the page
// takes the height when the command has ended.
struct CommandCase {
  const char* name;
  void (*open)(ScriptedEdge&);   // the keys that bring the command up
  void (*close)(ScriptedEdge&);  // the keys that end it
  std::string bottomWhileOpen;   // the start of the bottom row meanwhile
  unsigned topAfter;
  unsigned topAfterOnTwelveRows = 0;  // when not topAfter
};

TEST(PageHeightTest, ACommandKeepsItsGridAndThePageFollowsWhenItEnds) {
  const CommandCase cases[] = {
      {"the quit question", [](ScriptedEdge& e) { e.Key(key::kEsc); },
       [](ScriptedEdge& e) { e.Type("n"); }, "  Quit? (Y/N) Y", 1},
      {"the Find prompt", [](ScriptedEdge& e) { e.Type("F"); },
       [](ScriptedEdge& e) { e.Type("Line 77").Key(key::kEnter).Type("G"); }, " Text to find: ", 67,
       68},  // the hit on the last text row, 11, of 12
      {"the range question", [](ScriptedEdge& e) { e.Type("T"); },
       [](ScriptedEdge& e) { e.Key(key::kEsc); }, " <W>hole manuscript", 1},
      {"a message until Esc (no printer)", [](ScriptedEdge& e) { e.Type("P"); },
       [](ScriptedEdge& e) { e.Key(key::kEsc); }, "  Printer not ready.  Press Esc.", 1},
  };
  for (const CommandCase& c : cases) {
    for (uint8_t rows : std::initializer_list<uint8_t>{12, 50}) {
      const std::string label = std::string(c.name) + ", " + std::to_string(rows) + " rows";
      TestManuscript book = NumberedLines(100);
      book.infoLines = {"About this book"};

      ScriptedEdge open;
      c.open(open);
      open.Resize(rows);
      RunSession(open, book);  // the command waits for its next key
      EXPECT_EQ(TheConsole().screenRows, 25) << label;
      EXPECT_EQ(TheConsole().terminalRows, rows) << label;
      EXPECT_EQ(RowText(25, 1, static_cast<uint8_t>(c.bottomWhileOpen.size())), c.bottomWhileOpen)
          << label;

      ScriptedEdge closed;
      c.open(closed);
      closed.Resize(rows);
      c.close(closed);
      BindTestImage(book);
      CheckingEdge edge(closed, 25);
      RunBoundReader(edge);
      EXPECT_TRUE(edge.violations.empty()) << label << ": " << edge.violations.front();
      EXPECT_TRUE(TheConsole().windowStack.empty()) << label;
      EXPECT_FALSE(CursorVisible()) << label;
      const bool low = rows == 12 && c.topAfterOnTwelveRows != 0;
      ExpectPage(rows, low ? c.topAfterOnTwelveRows : c.topAfter, 100, label);
    }
  }
}

TEST(PageHeightTest, TheSectionMenuHandsItsHeightToThePage) {
  ScriptedEdge edge;
  edge.Key(key::kEsc);  // the menu of start-up
  edge.Type("M").Resize(14).Key(key::kDown, true).Key(key::kEnter);
  TestManuscript book = SectionedLines(100, {1, 50});
  RunSession(edge, book);
  EXPECT_EQ(View().screenRows, 14);
  EXPECT_EQ(View().currentLine, 50);
  EXPECT_EQ(RowText(2, 1, 7), "Line 50");
  EXPECT_EQ(RowText(14, 4, 8), LastLineField(61));
}

}  // namespace
