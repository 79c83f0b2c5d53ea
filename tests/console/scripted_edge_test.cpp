// The scripted edge and the grid dumps that every headless test leans on.
#include "tests/support/scripted_edge.h"

#include "console/console_output.h"
#include "console_fixture.h"

namespace {

using ScriptedEdgeTest = ConsoleTest;

// Keys, resizes, breaks and the end of input share one queue. Reading past its end throws instead
// of waiting, so a script that is too short fails its test rather than hanging it.
TEST_F(ScriptedEdgeTest, DeliversTheScriptInOrderThenThrows) {
  edge.Type("ab").Key(key::kDel, true).Resize(30).Break().EndOfInput();
  struct {
    InputEvent::Kind kind;
    uint8_t code;
    bool extended;
    uint8_t rows;
  } expected[] = {
      {InputEvent::kKey, 'a', false, 0},         {InputEvent::kKey, 'b', false, 0},
      {InputEvent::kKey, key::kDel, true, 0},    {InputEvent::kResize, 0, false, 30},
      {InputEvent::kKeyboardBreak, 0, false, 0}, {InputEvent::kEndOfInput, 0, false, 0}};
  for (const auto& e : expected) {
    InputEvent event = edge.ReadInput();
    EXPECT_EQ(event.kind, e.kind);
    EXPECT_EQ(event.key.code, e.code);
    EXPECT_EQ(event.key.extended, e.extended);
    EXPECT_EQ(event.rows, e.rows);
  }
  EXPECT_EQ(edge.KeysLeft(), 0u);
  EXPECT_THROW(edge.ReadInput(), KeysExhausted);
}

// KeyAfterPolls with 1 makes the first poll after it answer no and the second yes. Polling
// consumes nothing, and KeysLeft counts the two resizes as well as the key, hence 3.
TEST_F(ScriptedEdgeTest, KeyWaitingLooksPastEventsThatAreNotKeys) {
  edge.Resize(40).Resize(41);
  EXPECT_FALSE(edge.KeyWaiting());
  edge.KeyAfterPolls('x', false, 1);
  EXPECT_FALSE(edge.KeyWaiting());  // the key's own delay still counts
  EXPECT_TRUE(edge.KeyWaiting());
  EXPECT_EQ(edge.KeysLeft(), 3u);
}

// Present empties the console's scroll list and keeps the entries for the test to inspect. The
// inserted line appears as one downward scroll starting at row 2, the top of the output area.
TEST_F(ScriptedEdgeTest, PresentTakesThePendingScrollsAndTheCursor) {
  SetOutputArea(2, 24);
  InsertLine();
  HideCursor();
  edge.Present(TheConsole());
  EXPECT_TRUE(TheConsole().pendingScrolls.empty());
  ASSERT_EQ(edge.presentedScrolls.size(), 1u);
  EXPECT_EQ(edge.presentedScrolls[0].top, 2);
  EXPECT_EQ(edge.presentedScrolls[0].direction, ScrollHint::kDown);
  EXPECT_FALSE(edge.presentedCursorVisible);
  EXPECT_EQ(edge.presentedCursorRow, 2);
}

// Text from column 79 leaves x and y in row 1 and puts z at the start of row 2. Columns past 80
// are clipped, while rows 0 and 4 of this three-row screen give empty strings.
TEST_F(ScriptedEdgeTest, DumpsShowCharactersAndAttributesPerCell) {
  Restart(3, true);
  PutText(79, 1, 0x1E, Counted("xyz"));
  EXPECT_EQ(RowText(1, 78, 80), " xy");
  EXPECT_EQ(RowText(2, 1, 2), "z ");
  EXPECT_EQ(RowAttributes(1, 78, 80), "071E1E");
  EXPECT_EQ(RowAttributes(1, 79, 200), "1E1E");  // clipped to column 80
  EXPECT_EQ(RowText(0), "");
  EXPECT_EQ(RowText(4), "");
  EXPECT_EQ(AttributeRun(0xA5, 2), "A5A5");
  std::string dump = ScreenDump();
  EXPECT_EQ(dump.size(), 3u * 81u);
  EXPECT_EQ(dump.substr(81, 81), "z" + Repeat(' ', 79) + "\n");
  EXPECT_EQ(AttributeDump().substr(0, 161), AttributeRun(0x07, 78) + "1E1E\n");
}

}  // namespace
