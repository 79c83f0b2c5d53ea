// The section menu: the three layouts with their entry positions, the colour
// styles, the keys (wrap-around, column moves, typed letters, Backspace),
// Enter and Esc, and the highlight kept from one opening to the next.
#include "viewer/section_menu.h"

#include <gtest/gtest.h>

#include "console/cursor.h"
#include "manuscript/menu_titles.h"
#include "tests/support/grid_dump.h"
#include "tests/support/headless_reader.h"
#include "viewer/display/bottom_row.h"
#include "viewer/display/viewer_state.h"

namespace {

using Edge = ScriptedEdge;

// Titles "E01xxx..." of the given width, distinct in their first 22 characters.
std::vector<std::string> NumberedTitles(unsigned count, unsigned width) {
  std::vector<std::string> titles;
  for (unsigned k = 1; k <= count; ++k) {
    // The leading zero keeps the number two digits wide, so entry 7 is "E07" and every title up to
    // 99 differs within its first three characters. A width below 3 would cut into the number.
    std::string t = (k < 10 ? "E0" : "E") + std::to_string(k);
    t.resize(width, 'x');
    titles.push_back(t);
  }
  return titles;
}

// One column of the menu: where it stands and which entries it holds.
struct MenuColumn {
  // Columns and rows count from 1 as on the grid, and both entry numbers are inclusive: {41, 16,
  // 30, 7} puts entry 16 on row 7 and entry 30 on row 21.
  uint8_t x;
  unsigned firstEntry, lastEntry;
  uint8_t firstRow;
};

struct LayoutCase {
  unsigned count;
  unsigned width;
  std::vector<MenuColumn> columns;
  unsigned shownWidth;  // after any cut to 22
};

TEST(SectionMenuLayoutTest, EntriesStandWhereTheLayoutPutsThem) {
  // The counts sit on both sides of each change of layout: 15 titles still stand in one column, 16
  // take two and 31 take three. Entries left over go to the leftmost columns, so 31 split into 11,
  // 10 and 10, and 32 into 11, 11 and 10. Only three columns cut the titles, at 22 characters,
  // which is why width 40 stays whole with 30 titles but not with 31.
  const LayoutCase cases[] = {
      {2, 10, {{36, 1, 2, 12}}, 10},
      {8, 40, {{21, 1, 8, 9}}, 40},
      {9, 40, {{21, 1, 9, 10}}, 40},
      {15, 7, {{38, 1, 15, 7}}, 7},
      {16, 10, {{16, 1, 8, 10}, {56, 9, 16, 10}}, 10},
      {17, 10, {{16, 1, 9, 10}, {56, 10, 17, 10}}, 10},
      {30, 40, {{1, 1, 15, 7}, {41, 16, 30, 7}}, 40},
      {31, 10, {{12, 1, 11, 9}, {36, 12, 21, 9}, {60, 22, 31, 9}}, 10},
      {32, 10, {{12, 1, 11, 9}, {36, 12, 22, 9}, {60, 23, 32, 9}}, 10},
      {34, 10, {{12, 1, 12, 8}, {36, 13, 23, 8}, {60, 24, 34, 8}}, 10},
      {31, 40, {{6, 1, 11, 9}, {30, 12, 21, 9}, {54, 22, 31, 9}}, 22},
      {56, 23, {{6, 1, 19, 5}, {30, 20, 38, 5}, {54, 39, 56, 5}}, 22},
  };
  for (const LayoutCase& c : cases) {
    // No keys are queued, so the run stops while the menu waits for its first one and the grid
    // still holds the menu.
    Edge edge;
    TestManuscript m = TitledSections(NumberedTitles(c.count, c.width));
    RunSession(edge, m);  // the menu opens at start and waits
    // Building the titles at the shown width gives the same text as cutting the longer ones, since
    // only the filling at the end differs.
    std::vector<std::string> titles = NumberedTitles(c.count, c.shownWidth);
    for (const MenuColumn& column : c.columns) {
      for (unsigned k = column.firstEntry; k <= column.lastEntry; ++k) {
        auto row = static_cast<uint8_t>(column.firstRow + k - column.firstEntry);
        EXPECT_EQ(RowText(row, column.x, static_cast<uint8_t>(column.x + c.shownWidth - 1)),
                  titles[k - 1])
            << c.count << " titles of " << c.width << ", entry " << k;
      }
    }
    EXPECT_EQ(TheManuscript().menuTitleWidth, c.shownWidth);
    EXPECT_EQ(Header().menuTitle(1).length, c.shownWidth) << "the cut stays in the image";
  }
}

TEST(SectionMenuLayoutTest, FrameAndPromptFollowTheScreenHeight) {
  for (uint8_t rows : std::initializer_list<uint8_t>{25, 50}) {
    Edge edge;
    ReaderOptions options;
    options.rows = rows;
    RunSession(edge, TitledSections(NumberedTitles(8, 10)), options);
    EXPECT_EQ(RowText(1, 1, 3), "\xDA\xC4\xC4");
    EXPECT_EQ(RowText(rows, 79, 80), "\xC4\xD9");
    EXPECT_EQ(RowText(rows - 1, 18, 49), "Use arrow keys or type letters: ");
    // The prompt's 32 characters start in column 18, so the first typed letter belongs in column
    // 18 + 32 = 50.
    EXPECT_EQ(TheConsole().cursorColumn, 50);
    EXPECT_EQ(TheConsole().cursorRow, rows - 1);
    EXPECT_TRUE(CursorVisible());
    EXPECT_EQ(RowText(9, 36, 45), NumberedTitles(1, 10)[0]) << "entries placed as on 25 rows";
  }
}

TEST(SectionMenuColoursTest, StyleChoosesTheColours) {
  struct Case {
    uint8_t style;
    bool colourDisplay;
    TextAttribute normal, highlight, heading;
    uint8_t styleAfter;
  };
  // Styles 0 and 9 are out of range and fall back to style 1, which is also written back to the
  // header. Without a colour display style 3 gets other attributes but keeps its number.
  const Case cases[] = {
      {1, true, 0x1F, 0x30, 0x1E, 1}, {2, true, 0x07, 0x30, 0x0E, 2},
      {3, true, 0x4F, 0x70, 0x4E, 3}, {0, true, 0x1F, 0x30, 0x1E, 1},
      {9, true, 0x1F, 0x30, 0x1E, 1}, {3, false, 0x0F, 0x70, 0x0E, 3},
  };
  for (const Case& c : cases) {
    Edge edge;
    TestManuscript m = TitledSections({"One", "Two", "Three"});
    m.menuStyle = c.style;
    m.headings = {"Heading"};
    ReaderOptions options;
    options.colourDisplay = c.colourDisplay;
    RunSession(edge, m, options);
    const std::string label = "style " + std::to_string(c.style);
    // Three titles of width 5: rows 12 to 14 from column 39.
    EXPECT_EQ(RowAttributes(12, 39, 43), AttributeRun(c.highlight, 5)) << label;
    EXPECT_EQ(RowAttributes(13, 39, 43), AttributeRun(c.normal, 5)) << label;
    // No title stands on row 5 with three entries, so all 80 cells, the frame's sides included,
    // must have the normal attribute.
    EXPECT_EQ(RowAttributes(5), AttributeRun(c.normal, 80)) << label << ": the filled screen";
    EXPECT_EQ(RowAttributes(1, 1, 1), AttributeRun(c.normal, 1)) << label << ": the frame";
    // A heading of odd width is rounded to the left: 7 characters start in column 37, while a
    // title 7 wide starts in column 38 in the layout cases above.
    EXPECT_EQ(RowText(1, 37, 43), "Heading") << label;
    EXPECT_EQ(RowAttributes(1, 37, 43), AttributeRun(c.heading, 7)) << label;
    EXPECT_EQ(Header().menuStyle(), c.styleAfter) << label;
  }
}

struct Press {
  uint8_t code;
  bool extended;
};

struct KeyCase {
  const char* name;
  unsigned count;
  std::vector<Press> keys;  // Enter follows
  unsigned expected;
};

TEST(SectionMenuKeysTest, KeysMoveTheHighlight) {
  const Press up{key::kUp, true}, down{key::kDown, true}, left{key::kLeft, true},
      right{key::kRight, true}, home{key::kHome, true}, end{key::kEnd, true};
  // The highlight starts on entry 1, so n presses lead to entry n + 1 as long as there are that
  // many: downs(10) stands on 11, and downs(5) among 5 titles wraps to 1.
  auto downs = [&](unsigned n) { return std::vector<Press>(n, down); };
  auto with = [](std::vector<Press> a, std::vector<Press> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // The expected entries fit steps of a whole column's size, not of the same row. With 31 titles
  // (11, 10 and 10), Right from 11 gives 11 + 11 = 22, the top of column three. Left from 1 goes
  // 21 ahead to 22, and Left from 11 would reach 32 and stops at 31. With 19 titles, Right from 10
  // would reach 20 and stops at 19.
  const KeyCase cases[] = {
      {"Enter at once", 5, {}, 1},
      {"Up from 1 wraps", 5, {up}, 5},
      {"Down from the last wraps", 5, downs(5), 1},
      {"End", 5, {end}, 5},
      {"Home", 5, {end, home}, 1},
      {"one column ignores Right", 5, {right, left}, 1},
      {"other extended keys", 5, {{key::kF1, true}, {key::kPgDn, true}}, 1},
      {"two columns Right", 20, {right}, 11},
      {"two columns Right twice", 20, {right, right}, 1},
      {"two columns Left", 20, {left}, 11},
      {"two columns Right capped", 19, with(downs(9), {right}), 19},
      {"three columns Right from 11", 31, with(downs(10), {right}), 22},
      {"three columns Left from 1", 31, {left}, 22},
      {"three columns Left from 22", 31, {left, left}, 12},
      {"three columns Right from 12", 31, with(downs(11), {right}), 22},
      {"three columns Right from 22", 31, {left, right}, 1},
      {"three columns Left from 12", 31, with(downs(11), {left}), 1},
      {"three columns Left from 11 capped", 31, with(downs(10), {left}), 31},
      {"three columns Right from 21 capped", 31, with(downs(20), {right}), 31},
  };
  for (const KeyCase& c : cases) {
    Edge edge;
    for (const Press& p : c.keys) edge.Key(p.code, p.extended);
    edge.Key(key::kEnter);
    TestManuscript m = TitledSections(NumberedTitles(c.count, 8), 200);
    for (unsigned k = 1; k <= c.count; ++k) m.sectionStarts[k - 1] = static_cast<uint16_t>(3 * k);
    RunSession(edge, m);
    EXPECT_EQ(TheViewer().menuSelection, c.expected) << c.name;
    EXPECT_EQ(View().currentLine, 3 * c.expected)
        << c.name << ": the section's first line on row 2";
    EXPECT_EQ(RowText(2, 1, 8), "Line " + std::to_string(3 * c.expected) +
                                    std::string(3 - std::to_string(3 * c.expected).size(), ' '))
        << c.name;
  }
}

TEST(SectionMenuKeysTest, TypedLettersChooseByTheLongestMatch) {
  struct Case {
    const char* typed;
    unsigned expected;
  };
  const std::vector<std::string> titles = {"Alpha",  "Beta", "sigma", "Stone",
                                           "Street", "Ab",   "Abcd"};
  // Case is ignored and the earliest title wins a tie, so "s" takes sigma before Stone and Street.
  // A letter that matches nothing further leaves the best match so far: "SX" stays on sigma.
  // Backspace alone does not choose again: "st" and Backspace stays on Stone, though "s" would
  // give sigma, and only the next letter, making "si", moves there.
  const Case cases[] = {
      {"S", 3},
      {"s", 3},
      {"ST", 4},
      {"str", 5},
      {"SX", 3},
      {"Z", 1},
      {"b", 2},
      {"ab ", 6},
      {"ABC", 7},
      {"st\bi", 3},
      {"st\b", 4},
      {"Stones", 4},  // longer than the title:
                      // matched up to the
                      // title's length
      {"1", 1},
      {"a-b", 6},  // the "-" is not taken, so "ab" is matched
  };
  for (const Case& c : cases) {
    Edge edge;
    edge.Type(c.typed).Key(key::kEnter);
    RunSession(edge, TitledSections(titles));
    EXPECT_EQ(TheViewer().menuSelection, c.expected) << c.typed;
  }
}

TEST(SectionMenuKeysTest, TypedPrefixIsShownAndHoldsTwentyCharacters) {
  Edge edge;
  edge.Type(std::string(21, 'a'));
  RunSession(edge, TitledSections({"Alpha", "Beta"}));
  // The 21st letter is dropped: twenty fill columns 50 to 69, and the cursor rests in the blank
  // column 70.
  EXPECT_EQ(RowText(24, 50, 70), std::string(20, 'a') + " ");
  EXPECT_EQ(TheConsole().cursorColumn, 70);

  Edge erase;
  // The letters are erased down to nothing twice, so both the text and the cursor must be back at
  // column 50.
  erase.Type("ab\b\bx\b");
  RunSession(erase, TitledSections({"Alpha", "Beta"}));
  EXPECT_EQ(RowText(24, 50, 52), "   ");
  EXPECT_EQ(TheConsole().cursorColumn, 50);
  EXPECT_EQ(TheViewer().menuSelection, 1);
}

TEST(SectionMenuTest, EscLeavesTheViewAndTheNextOpeningKeepsTheHighlight) {
  Edge edge;
  // Start: choose section 3. Then M, move to 4, Esc. Then M and Enter.
  edge.Key(key::kDown, true).Key(key::kDown, true).Key(key::kEnter);
  edge.Type("M").Key(key::kDown, true).Key(key::kEsc);
  // No Enter is queued after this, so the run stops with the menu open for the third time and its
  // highlight can be read from the grid.
  edge.Type("m");
  TestManuscript m = TitledSections({"One", "Two", "Three", "Four", "Five"}, 200);
  m.sectionStarts = {1, 40, 80, 120, 160};
  RunSession(edge, m);
  EXPECT_EQ(TheViewer().menuSelection, 4) << "the highlight left with Esc";
  // Five titles start on row 11, which puts entry 4 on row 14 and entry 3 on row 13.
  EXPECT_EQ(RowAttributes(14, 39, 43), AttributeRun(0x30, 5)) << "entry 4 highlighted again";
  EXPECT_EQ(RowAttributes(13, 39, 43), AttributeRun(0x1F, 5));

  // The same keys without the last opening leave the page on the screen instead of the menu. Two
  // Downs reach section 3 again only because a new session starts with the highlight on entry 1.
  Edge after;
  after.Key(key::kDown, true).Key(key::kDown, true).Key(key::kEnter);
  after.Type("M").Key(key::kDown, true).Key(key::kEsc);
  RunSession(after, m);
  EXPECT_EQ(View().currentLine, 80) << "Esc leaves the view where section 3 put it";
  EXPECT_EQ(RowText(2, 1, 7), "Line 80");
  EXPECT_EQ(RowText(25, 2, 3), "L:") << "the status lines are drawn again";
  EXPECT_FALSE(CursorVisible());
}

TEST(SectionMenuTest, EscAtStartShowsThePageAtLineOne) {
  Edge edge;
  edge.Key(key::kDown, true).Key(key::kEsc);
  TestManuscript m = TitledSections({"One", "Two"}, 200);
  m.sectionStarts = {1, 100};
  RunSession(edge, m);
  EXPECT_EQ(View().currentLine, 1);
  EXPECT_EQ(RowText(2, 1, 7), "Line 1 ");
  // The top row names the section the page is in, One, and not the entry last highlighted.
  EXPECT_EQ(RowText(1, 41, 45), "\x15-One");
}

}  // namespace
