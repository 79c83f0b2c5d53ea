// The keyboard service on a scripted edge: every wait presents first (a
// read of a key typed ahead does not wait), the keyboard test at frame rate
// presents only now and then, the extended flag,
// the keyboard break and the end of input, upper-casing.
#include "console/keyboard.h"

#include "console/console_output.h"
#include "console/cursor.h"
#include "console/line_editor.h"
#include "console/program_end.h"
#include "console/screen_size.h"
#include "console_fixture.h"

namespace {

using KeyboardTest = ConsoleTest;

TEST_F(KeyboardTest, ReadKeyPressPresentsTheGridBeforeWaiting) {
  PutText(1, 1, 0x07, Counted("ready"));
  PlaceCursor(6, 1);
  edge.Type("x");
  KeyPress key = ReadKeyPress();
  EXPECT_EQ(key.code, 'x');
  EXPECT_EQ(edge.presents, 1u);
  EXPECT_EQ(RowText(edge.presentedCells, 1, 1, 5), "ready");
  EXPECT_EQ(edge.presentedCursorColumn, 6);
  EXPECT_EQ(edge.presentedCursorRow, 1);
}

// Keys typed in one burst are read one after another with no frame between
// them: the frame comes once no key is waiting, and pauses still present.
TEST_F(KeyboardTest, KeysTypedAheadAreReadWithoutAFrameBetweenThem) {
  edge.typedAhead = true;
  edge.Type("abc");
  for (char expected : std::string("abc")) {
    PutText(1, 1, 0x07, Counted(std::string(1, expected)));
    EXPECT_EQ(ReadKeyPress().code, expected);
  }
  EXPECT_EQ(edge.presents, 0u);
  edge.KeyAfterPolls('d', false, 1);  // typed only after the reader waits
  EXPECT_EQ(ReadKeyPress().code, 'd');
  EXPECT_EQ(edge.presents, 1u);
  EXPECT_EQ(RowText(edge.presentedCells, 1, 1, 1), "c");
  edge.Type("e");
  Pause(10);
  EXPECT_EQ(edge.presents, 2u);
  EXPECT_EQ(edge.polls, 0u);  // asking whether keys are typed ahead is no keyboard test
}

TEST_F(KeyboardTest, ReadKeyPressGivesEachKeyWithItsExtendedFlag) {
  edge.Key(key::kUp, true).Key('H').Key(key::kAltC, true).Key(0);
  struct {
    uint8_t code;
    bool extended;
  } expected[] = {{key::kUp, true}, {'H', false}, {key::kAltC, true}, {0, false}};
  for (const auto& e : expected) {
    KeyPress key = ReadKeyPress();
    EXPECT_EQ(key.code, e.code);
    EXPECT_EQ(key.extended, e.extended);
  }
  EXPECT_THROW(ReadKeyPress(), KeysExhausted);
}

TEST_F(KeyboardTest, KeyWaitingPresentsAndReadsNothing) {
  EXPECT_FALSE(KeyWaiting());
  edge.KeyAfterPolls(key::kEsc, false, 2);
  EXPECT_FALSE(KeyWaiting());
  EXPECT_FALSE(KeyWaiting());
  EXPECT_TRUE(KeyWaiting());
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(edge.presents, 5u);
  EXPECT_EQ(edge.KeysLeft(), 1u);
  EXPECT_EQ(ReadKeyPress().code, 27);
}

// KeyWaitingAtFrameRate presents only when the last frame, whoever presented
// it, is 50 ms old or more; it tests for a key every time.
struct FrameRateStep {
  const char* what;
  uint64_t clock;  // the edge's clock before the step
  enum Call { kFrameRateTest, kKeyWaiting, kReadKey, kPause } call;
  bool presents;
};

TEST_F(KeyboardTest, KeyWaitingAtFrameRatePresentsOnlyWhenTheLastFrameIsOldEnough) {
  const FrameRateStep steps[] = {
      {"the first frame of all", 0, FrameRateStep::kFrameRateTest, true},
      {"at once after it", 0, FrameRateStep::kFrameRateTest, false},
      {"49 ms after it", 49, FrameRateStep::kFrameRateTest, false},
      {"50 ms after it", 50, FrameRateStep::kFrameRateTest, true},
      {"30 ms after that", 80, FrameRateStep::kFrameRateTest, false},
      {"a plain test presents every time", 81, FrameRateStep::kKeyWaiting, true},
      {"40 ms after the plain test", 121, FrameRateStep::kFrameRateTest, false},
      {"a wait for a key presents", 125, FrameRateStep::kReadKey, true},
      {"49 ms after the wait", 174, FrameRateStep::kFrameRateTest, false},
      {"99 ms after the wait", 224, FrameRateStep::kFrameRateTest, true},
      {"a pause presents before its 20 ms", 230, FrameRateStep::kPause, true},
      {"50 ms after the pause began", 280, FrameRateStep::kFrameRateTest, true},
  };
  unsigned presents = 0;
  for (const FrameRateStep& step : steps) {
    edge.clockMilliseconds = step.clock;
    switch (step.call) {
      case FrameRateStep::kFrameRateTest:
        EXPECT_FALSE(KeyWaitingAtFrameRate()) << step.what;
        break;
      case FrameRateStep::kKeyWaiting:
        EXPECT_FALSE(KeyWaiting()) << step.what;
        break;
      case FrameRateStep::kReadKey:
        edge.Key('k');
        EXPECT_EQ(ReadKeyPress().code, 'k') << step.what;
        break;
      case FrameRateStep::kPause:
        Pause(20);
        EXPECT_EQ(edge.clockMilliseconds, step.clock + 20) << step.what;
        break;
    }
    presents += step.presents;
    EXPECT_EQ(edge.presents, presents) << step.what;
  }
  EXPECT_EQ(edge.polls, 10u);  // every test, plain or at frame rate, asked the edge
}

TEST_F(KeyboardTest, KeyWaitingAtFrameRateShowsTheGridAsItStandsAndReadsNothing) {
  edge.millisecondsPerPoll = 50;  // a slow command: every test presents
  PutText(1, 25, 0x07, Counted("first"));
  edge.KeyAfterPolls(key::kEsc, false, 1);
  EXPECT_FALSE(KeyWaitingAtFrameRate());
  EXPECT_EQ(RowText(edge.presentedCells, 25, 1, 5), "first");
  PutText(1, 25, 0x07, Counted("later"));
  EXPECT_TRUE(KeyWaitingAtFrameRate());
  EXPECT_EQ(RowText(edge.presentedCells, 25, 1, 5), "later");
  EXPECT_EQ(edge.presents, 2u);
  EXPECT_EQ(edge.KeysLeft(), 1u);
}

TEST_F(KeyboardTest, EventsThatAreNotKeysArePassedOver) {
  edge.Resize(40).Key(key::kDown, true);
  edge.Resize(41);
  EXPECT_TRUE(KeyWaiting());
  KeyPress key = ReadKeyPress();
  EXPECT_EQ(key.code, key::kDown);
  EXPECT_TRUE(key.extended);
  // The new height is noted, but the grid waits for its owner to take it.
  EXPECT_EQ(TheConsole().terminalRows, 40);
  EXPECT_EQ(TheConsole().screenRows, 25);
  EXPECT_FALSE(KeyWaiting());  // a new height alone is no key
  EXPECT_THROW(ReadKeyPress(), KeysExhausted);
  EXPECT_EQ(edge.KeysLeft(), 0u);
}

TEST_F(KeyboardTest, ReadKeyOrResizeEndsOnANewHeightTheGridCanTake) {
  edge.Resize(9).Resize(30).Type("x");
  InputEvent first = ReadKeyOrResize();
  EXPECT_EQ(first.kind, InputEvent::kResize);
  EXPECT_EQ(first.rows, 30);  // the height of 9 rows was passed over
  EXPECT_EQ(TheConsole().terminalRows, 30);
  EXPECT_TRUE(TerminalHeightChanged());
  InputEvent second = ReadKeyOrResize();
  EXPECT_EQ(second.kind, InputEvent::kKey);
  EXPECT_EQ(second.key.code, 'x');
  EXPECT_EQ(edge.presents, 2u);  // the grid is shown before each wait
}

TEST_F(KeyboardTest, TheGridTakesTheTerminalsHeightWhenAsked) {
  PutText(1, 1, 0x1E, Counted("top"));
  PutText(1, 25, 0x1E, Counted("bottom"));
  SetOutputArea(2, 24);
  PlaceCursor(5, 25);
  TheConsole().pendingScrolls.push_back({2, 24, ScrollHint::kUp});
  edge.Resize(12);
  ReadKeyOrResize();
  TakeTerminalHeight();
  const Console& console = TheConsole();
  EXPECT_EQ(console.screenRows, 12);
  EXPECT_EQ(console.cells.size(), 12u * kRowBytes);
  EXPECT_EQ(RowText(1, 1, 3), "top");
  EXPECT_EQ(console.cursorRow, 12);
  EXPECT_EQ(console.areaTop, 1);
  EXPECT_EQ(console.areaBottom, 12);
  EXPECT_TRUE(console.pendingScrolls.empty());
  EXPECT_FALSE(TerminalHeightChanged());

  edge.Resize(30);
  ReadKeyOrResize();
  TakeTerminalHeight();
  EXPECT_EQ(TheConsole().screenRows, 30);
  EXPECT_EQ(RowText(1, 1, 3), "top");
  EXPECT_EQ(RowText(30), std::string(80, ' '));
  EXPECT_EQ(RowAttributes(30), AttributeRun(0x07, 80));
}

TEST_F(KeyboardTest, ADelayedKeyIsStillReadAtOnce) {
  edge.KeyAfterPolls('q', false, 100);
  EXPECT_EQ(ReadKeyPress().code, 'q');
  EXPECT_EQ(edge.polls, 0u);
}

TEST_F(KeyboardTest, PausePresentsThenSleeps) {
  PutText(1, 25, 0x07, Counted("Not found"));
  Pause(1500);
  Pause(20);
  EXPECT_EQ(edge.presents, 2u);
  EXPECT_EQ(RowText(edge.presentedCells, 25, 1, 9), "Not found");
  EXPECT_EQ(edge.sleeps, (std::vector<unsigned>{1500, 20}));
  EXPECT_EQ(edge.sleptMilliseconds, 1520u);
}

TEST_F(KeyboardTest, BellRingsAtTheEdge) {
  Bell();
  Bell();
  EXPECT_EQ(edge.bells, 2u);
}

TEST_F(KeyboardTest, KeyboardBreakShowsCaretCAndEndsWith255) {
  struct {
    uint8_t column, row;
    uint8_t caretRow, rowAfter;  // where "^C" stands and where the cursor ends
    const char* hints;
  } cases[] = {{5, 10, 10, 11, ""}, {1, 25, 24, 25, "1-25 up;"}};
  for (const auto& c : cases) {
    Restart(25, true);
    CurrentAttribute() = 0x1E;
    PlaceCursor(c.column, c.row);
    edge.Break().Type("never read");
    try {
      ReadKeyPress();
      ADD_FAILURE() << "a keyboard break must end the program";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.status, 255);
    }
    EXPECT_EQ(RowText(c.caretRow, c.column, c.column + 2), "^C ");
    EXPECT_EQ(RowAttributes(c.caretRow, c.column, c.column + 1), "1E1E");
    EXPECT_EQ(GetCursorState().column, 1);
    EXPECT_EQ(GetCursorState().row, c.rowAfter);
    EXPECT_EQ(edge.farewell, "^C\n");
    EXPECT_EQ(edge.presents, 2u);  // before the wait and after the "^C"
    EXPECT_EQ(RowText(edge.presentedCells, c.caretRow, c.column, c.column + 1), "^C");
    std::string hints;
    for (const ScrollHint& h : edge.presentedScrolls) {
      hints += std::to_string(h.top) + "-" + std::to_string(h.bottom) +
               (h.direction == ScrollHint::kUp ? " up;" : " down;");
    }
    EXPECT_EQ(hints, c.hints);
  }
}

TEST_F(KeyboardTest, EndOfInputEndsWithoutTouchingTheScreen) {
  FillWithRowMarks();
  std::vector<uint8_t> before = TheConsole().cells;
  edge.EndOfInput();
  try {
    ReadKeyPress();
    ADD_FAILURE() << "the end of input must end the program";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 1);
  }
  EXPECT_EQ(TheConsole().cells, before);
  EXPECT_EQ(edge.farewell, "");
}

TEST(UpperCaseString, FoldsOnlyTheLettersAToZ) {
  struct {
    std::string in, out;
  } cases[] = {{"", ""},
               {"abc xyz", "ABC XYZ"},
               {"`az{", "`AZ{"},          // the bytes next to a and z stay
               {"@[Mix3d]", "@[MIX3D]"},  // upper case and digits stay
               {"\x81\xA4\xE1", "\x81\xA4\xE1"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ToStdString(UpperCaseString(Counted(c.in))), c.out) << c.in;
  }
}

TEST(UpperCaseString, KeepsAllOfAFullString) {
  CountedString full = FillString('q', 255);
  EXPECT_EQ(ToStdString(UpperCaseString(full)), std::string(255, 'Q'));
}

TEST_F(KeyboardTest, StartKeyboardServiceResetsInsertModeAndLearnsTheDisplay) {
  TheConsole().insertMode = false;
  Restart(25, false);
  EXPECT_TRUE(TheConsole().insertMode);
  EXPECT_TRUE(TheConsole().monochromeDisplay);
  Restart(25, true);
  EXPECT_FALSE(TheConsole().monochromeDisplay);
}

}  // namespace
