// The main loop from key scripts: navigation by line, page, start and end,
// the sideways shift with its limits, the commands a manuscript does not
// offer, and the two ways to quit.
#include "viewer/main_loop.h"

#include <gtest/gtest.h>

#include "console/cursor.h"
#include "search/text_search.h"
#include "tests/support/grid_dump.h"
#include "tests/support/headless_reader.h"
#include "viewer/display/viewer_state.h"

namespace {

using Edge = ScriptedEdge;

// A key is its code together with the extended flag. Neither is enough alone: code 81 is the
// letter Q when plain and PgDn when extended.
struct Press {
  uint8_t code;
  bool extended;
};

// Tab and Space are plain characters, whereas Shift-Tab and the movement keys are extended. A
// wrong flag would send a different key.
constexpr Press kDown{key::kDown, true}, kUp{key::kUp, true}, kPgDn{key::kPgDn, true},
    kPgUp{key::kPgUp, true}, kHome{key::kHome, true}, kEnd{key::kEnd, true},
    kCtrlPgUp{key::kCtrlPgUp, true}, kCtrlPgDn{key::kCtrlPgDn, true}, kShiftF3{key::kShiftF3, true},
    kLeft{key::kLeft, true}, kRight{key::kRight, true}, kShiftTab{key::kShiftTab, true},
    kTab{key::kTab, false}, kSpace{' ', false};

std::vector<Press> Repeat(Press key, unsigned times) {
  return std::vector<Press>(times, key);
}

// Takes the first list by value and appends to that copy, so a shared prefix such as to185 below
// can be used in many cases without changing.
std::vector<Press> Then(std::vector<Press> first, const std::vector<Press>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Only adds the keys to the script; nothing acts on them until RunSession reads them, so the queue
// must be filled first.
void Queue(Edge& edge, const std::vector<Press>& keys) {
  for (const Press& p : keys) edge.Key(p.code, p.extended);
}

struct NavigationCase {
  const char* name;
  std::vector<Press> keys;
  uint16_t expectedTopLine;
  // Cases that leave this out use a manuscript of 100 lines.
  unsigned lines = 100;
};

// 25 rows: 23 text rows, a page step of 22.
TEST(MainLoopTest, NavigationKeysMoveTheView) {
  const NavigationCase cases[] = {
      {"PgDn from the top", {kPgDn}, 23},
      {"End", {kEnd}, 78},
      {"Ctrl-PgDn folds to End", {kCtrlPgDn}, 78},
      {"Shift-F3", {kShiftF3}, 78},
      {"three PgDn", Repeat(kPgDn, 3), 67},
      {"PgDn may leave blank rows", Repeat(kPgDn, 4), 89},
      {"no PgDn beyond the last line", Repeat(kPgDn, 6), 89},
      {"Down with line 100 shown", {kEnd, kDown}, 78},
      {"Down", Repeat(kDown, 3), 4},
      {"Space", Repeat(kSpace, 2), 3},
      {"Up", Then(Repeat(kDown, 5), {kUp}), 5},
      {"Up at the top", {kUp}, 1},
      {"PgUp at the top", {kPgUp}, 1},
      {"PgUp from 10", Then(Repeat(kDown, 9), {kPgUp}), 1},
      {"PgUp from 30", Then(Repeat(kDown, 29), {kPgUp}), 8},
      {"PgUp from 23", {kPgDn, kPgUp}, 1},
      {"Home", {kEnd, kHome}, 1},
      {"Ctrl-PgUp", {kEnd, kCtrlPgUp}, 1},
      {"End when everything fits", {kEnd}, 1, 23},
      {"End when one line is over", {kEnd}, 2, 24},
      {"PgDn when everything fits", {kPgDn}, 1, 20},
  };
  for (const NavigationCase& c : cases) {
    Edge edge;
    Queue(edge, c.keys);
    SessionResult result = RunSession(edge, NumberedLines(c.lines));
    EXPECT_FALSE(result.ended) << c.name;
    EXPECT_EQ(View().currentLine, c.expectedTopLine) << c.name;
    // linesAbove must stay one less than currentLine after every kind of move.
    EXPECT_EQ(View().linesAbove, c.expectedTopLine - 1) << c.name;
    EXPECT_EQ(RowText(2, 1, 10),
              ("Line " + std::to_string(c.expectedTopLine) + "    ").substr(0, 10))
        << c.name;
    unsigned last = std::min<unsigned>(c.expectedTopLine + 22u, c.lines);
    // The number stands right-aligned in five columns, so 100 has two blanks before it.
    EXPECT_EQ(RowText(25, 4, 8),
              std::string(5 - std::to_string(last).size(), ' ') + std::to_string(last))
        << c.name << ": the bottom status follows";
  }
}

TEST(MainLoopTest, PageDownNearTheEndLeavesBlankRows) {
  Edge edge;
  Queue(edge, Repeat(kPgDn, 4));
  RunSession(edge, NumberedLines(100));
  EXPECT_EQ(RowText(13, 1, 8), "Line 100");
  for (uint8_t row = 14; row <= 24; ++row)
    EXPECT_EQ(RowText(row), std::string(80, ' ')) << int{row};
  EXPECT_EQ(RowText(25, 4, 13), "  100 100%");
}

TEST(MainLoopTest, ShiftKeysStopAtTheirLimits) {
  struct Case {
    const char* name;
    std::vector<Press> keys;
    uint8_t expectedShift;
  };
  // 23 tabs of 8 columns make 184, and one step right makes 185, the last shift from which Right
  // and Tab still move.
  const std::vector<Press> to185 = Then(Repeat(kTab, 23), {kRight});
  // The limit applies to the shift before the move, not after it. From 185 Tab may therefore reach
  // 193, but from 186 neither Tab nor Right moves. Going left, the shift stops at 0, so Shift-Tab
  // from 7 gives 0.
  const Case cases[] = {
      {"Right", Repeat(kRight, 3), 3},
      {"Left at 0", {kLeft}, 0},
      {"Left", {kRight, kRight, kLeft}, 1},
      {"Tab", Repeat(kTab, 2), 16},
      {"Right from 185", Then(to185, {kRight}), 186},
      {"Right stops at 186", Then(to185, Repeat(kRight, 3)), 186},
      {"Tab from 185", Then(to185, {kTab}), 193},
      {"Tab stops at 193", Then(to185, {kTab, kTab}), 193},
      {"Tab from 186 does nothing", Then(to185, {kRight, kTab}), 186},
      {"Shift-Tab from 193", Then(to185, {kTab, kShiftTab}), 185},
      {"Shift-Tab from 7", Then(Repeat(kRight, 7), {kShiftTab}), 0},
      {"Shift-Tab from 8", Repeat(kTab, 1), 8},
  };
  for (const Case& c : cases) {
    Edge edge;
    Queue(edge, c.keys);
    TestManuscript m = NumberedLines(30);
    m.lines[0] = std::string(200, 'a') + "XYZ";
    RunSession(edge, m);
    EXPECT_EQ(View().shift, c.expectedShift) << c.name;
    EXPECT_EQ(View().currentLine, 1) << c.name;
  }
}

TEST(MainLoopTest, ShiftRedrawsThePage) {
  Edge edge;
  Queue(edge, Then(Repeat(kTab, 24), Repeat(kLeft, 3)));
  TestManuscript m = NumberedLines(30);
  m.lines[0] = std::string(190, 'a') + "XYZ";
  RunSession(edge, m);
  // 24 tabs give 192 and three steps left give 189. The row checked below makes sense only at that
  // shift, so the test stops here if it differs.
  ASSERT_EQ(View().shift, 189);
  // A shifted row starts with a blank; at shift 189 the 190 a's are passed over.
  EXPECT_EQ(RowText(2, 1, 6), " XYZ  ");
}

// Commands the manuscript does not offer do nothing, so the next key, q,
// reaches the loop and ends it.
TEST(MainLoopTest, UnofferedCommandsDoNothing) {
  struct Case {
    const char* name;
    std::string keys;
    // Value 2 is used where printing is not offered, 1 where sending is not, 0 where neither is,
    // and 3 where something else makes the command do nothing.
    uint8_t permissions;
    std::vector<std::string> titles;
  };
  const Case cases[] = {
      {"P without printing", "Pq", 2, {}},    {"p without printing", "pq", 0, {}},
      {"T without sending", "Tq", 1, {}},     {"t without sending", "tq", 0, {}},
      {"R before any search", "Rq", 3, {}},   {"M with one menu title", "Mq", 3, {"Only"}},
      {"M without menu titles", "mq", 3, {}}, {"unlisted keys", "Z1!q", 3, {}},
  };
  for (const Case& c : cases) {
    Edge edge;
    edge.Type(c.keys);
    TestManuscript m = NumberedLines(30);
    m.outputPermissions = c.permissions;
    m.menuTitles = c.titles;
    if (!c.titles.empty()) m.sectionStarts = {1};
    SessionResult result = RunSession(edge, m);
    // Had the command before it opened a prompt, that prompt would have received the q and the
    // session would not have ended.
    EXPECT_TRUE(result.ended) << c.name;
    EXPECT_EQ(result.status, 0) << c.name;
  }
}

TEST(MainLoopTest, ExtendedKeysWithLetterCodesDoNotQuit) {
  // PgDn is extended 81, the code of Q; Alt-F10, extended 113, folds to 81.
  Edge edge;
  edge.Key(key::kPgDn, true).Key(key::AltFunctionKey(10), true);
  SessionResult result = RunSession(edge, NumberedLines(100));
  EXPECT_FALSE(result.ended);
  // Two page steps, 1 to 23 to 45, show that both keys acted as PgDn and not as a letter.
  EXPECT_EQ(View().currentLine, 45);
}

struct QuitCase {
  const char* name;
  std::vector<Press> keys;
  bool quits;
};

TEST(MainLoopTest, QuitKeysAndTheQuitQuestion) {
  constexpr Press kEsc{key::kEsc, false}, kEnter{key::kEnter, false};
  // While the question is open only its answers count: x, Down and even q are passed over until y
  // arrives. Enter accepts and a second Esc declines.
  const QuitCase cases[] = {
      {"Q", {{'Q', false}}, true},
      {"q", {{'q', false}}, true},
      {"Esc Y", {kEsc, {'Y', false}}, true},
      {"Esc y", {kEsc, {'y', false}}, true},
      {"Esc Enter", {kEsc, kEnter}, true},
      {"Esc, ignored keys, y", {kEsc, {'x', false}, kDown, {'q', false}, {'y', false}}, true},
      {"Esc N", {kEsc, {'N', false}}, false},
      {"Esc n", {kEsc, {'n', false}}, false},
      {"Esc Esc", {kEsc, kEsc}, false},
      {"PgDn", {kPgDn}, false},
  };
  for (const QuitCase& c : cases) {
    Edge edge;
    Queue(edge, c.keys);
    ReaderOptions options;
    options.startAttribute = 0x1E;
    SessionResult result = RunSession(edge, NumberedLines(100), options);
    EXPECT_EQ(result.ended, c.quits) << c.name;
    // An empty script shows that the question consumed the ignored keys too and did not close
    // early.
    EXPECT_EQ(edge.KeysLeft(), 0u) << c.name;
    if (c.quits) {
      EXPECT_EQ(result.status, 0) << c.name;
      // The screen is given back blank in the attribute found at start.
      for (uint8_t row = 1; row <= 25; ++row) {
        // ASSERT leaves the whole test at the first wrong row, so one bad screen does not report
        // up to 25 rows.
        ASSERT_EQ(RowText(row), std::string(80, ' ')) << c.name << " row " << int{row};
        ASSERT_EQ(RowAttributes(row), AttributeRun(0x1E, 80)) << c.name << " row " << int{row};
      }
      EXPECT_TRUE(CursorVisible()) << c.name;
      EXPECT_EQ(TheConsole().cursorColumn, 1) << c.name;
      EXPECT_EQ(TheConsole().cursorRow, 1) << c.name;
      EXPECT_EQ(CurrentAttribute(), 0x1E) << c.name;
      EXPECT_TRUE(TheConsole().blinkEnabled) << c.name;
    }
  }
}

TEST(MainLoopTest, QuitQuestionOnTheBottomRow) {
  Edge edge;
  edge.Key(key::kEsc);
  RunSession(edge, NumberedLines(100));
  // The script ends with the question unanswered, so the grid last presented still shows it.
  EXPECT_EQ(RowText(edge.presentedCells, 25, 1, 17), "  Quit? (Y/N) Y  ");
  EXPECT_EQ(RowAttributes(edge.presentedCells, 25, 1, 17), AttributeRun(0x07, 17));
  // Column 15 is the Y after the question, the answer that Enter accepts.
  EXPECT_EQ(edge.presentedCursorColumn, 15);
  EXPECT_EQ(edge.presentedCursorRow, 25);
  EXPECT_TRUE(edge.presentedCursorVisible);
}

TEST(MainLoopTest, DecliningTheQuitQuestionRestoresTheStatusLine) {
  Edge reference;
  RunSession(reference, NumberedLines(100));
  // The row is copied as text because the next session draws on the same console.
  const std::string statusLine = RowText(25);

  Edge edge;
  edge.Key(key::kEsc).Type("n");
  RunSession(edge, NumberedLines(100));
  EXPECT_EQ(RowText(25), statusLine);
  EXPECT_FALSE(edge.presentedCursorVisible);
  EXPECT_EQ(View().currentLine, 1);
}

TEST(MainLoopTest, RepeatRunsTheSearchAgainFromTheLastHit) {
  Edge edge;
  edge.Type("F").Type("needle").Key(key::kEnter).Key(key::kEnter).Type("R");
  TestManuscript m = NumberedLines(300);
  m.lines[49] = "a needle here";
  m.lines[199] = "another needle";
  RunSession(edge, m);
  EXPECT_FALSE(TheSearch().repeating) << "the repeating flag is cleared after the Repeat";
  EXPECT_EQ(View().currentLine, 200 - 10) << "the second hit stands on row 12";
}

}  // namespace
