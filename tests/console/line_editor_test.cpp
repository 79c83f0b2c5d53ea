// The line editor driven by key scripts: the first key replacing the initial
// text, insert and overwrite at the field's last cell, the cursor keys, Esc,
// the keys that cannot be typed, and the prompt's colours before and after.
#include "console/line_editor.h"

#include "console/console_output.h"
#include "console/cursor.h"
#include "console_fixture.h"

namespace {

using E = ScriptedEdge;

constexpr uint8_t kFieldColumn = 10, kFieldRow = 5;

// 37 distinct printable characters and three more.
const std::string kForty = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";

// Runs one key script against a field at kFieldColumn. expectedText and expectedField can differ
// in length because the cells are padded with blanks to the width while the returned text is not:
// "7" in a field of 3 shows as "7" and two blanks.
struct EditCase {
  const char* name;
  std::string initial;
  uint8_t width;
  bool insertMode;
  void (*script)(ScriptedEdge&);
  std::string expectedText;
  uint8_t expectedKey;
  std::string expectedField;  // the field's cells after the edit
  int cursorOffset;           // cursor column - field column while the last key was awaited
};

class EditFieldCases : public ConsoleTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditFieldCases, EditsTheTextAndTheField) {
  const EditCase& c = GetParam();
  // The mode belongs to the console and outlives an edit, so each case sets its own. Left and then
  // 7 on "66" give "676" when inserting and "67" when overwriting.
  TheConsole().insertMode = c.insertMode;
  CurrentAttribute() = 0x1F;
  // The script only queues keys, so it runs before EditField reads them. It has to finish with a
  // key that ends the edit, because a read past the queue throws KeysExhausted.
  c.script(edge);
  EditResult result = EditField(kFieldColumn, kFieldRow, c.width, Counted(c.initial));
  EXPECT_EQ(ToStdString(result.text), c.expectedText);
  EXPECT_EQ(result.endKey, c.expectedKey);
  EXPECT_EQ(RowText(kFieldRow, kFieldColumn, kFieldColumn + c.width - 1), c.expectedField);
  EXPECT_EQ(edge.presentedCursorColumn - kFieldColumn, c.cursorOffset);
  EXPECT_EQ(edge.presentedCursorRow, kFieldRow);
  EXPECT_EQ(edge.KeysLeft(), 0u);
}

// A to Z and a to k. It stands after kForty because strings at namespace scope in one source file
// are built in the order of their definitions.
const std::string k37 = kForty.substr(0, 37);

// The cursor starts behind the initial text, at offset 2 for "66", and typing replaces that text
// only as the very first key; after Left, Home or even an ignored Tab it works at the cursor. In a
// full field the cursor stands on the last cell. So of 40 characters typed into 37 cells,
// inserting drops l, m and n, while overwriting puts k, l, m and n in turn into the last cell.
// Backspace there removes j, the 36th character, and k moves into its place.
INSTANTIATE_TEST_SUITE_P(
    Scripts, EditFieldCases,
    ::testing::Values(
        EditCase{"FirstDigitReplacesTheText", "66", 3, true,
                 [](E& e) { e.Type("7").Key(key::kEnter); }, "7", key::kEnter, "7  ", 1},
        EditCase{"LeftThenDigitInserts", "66", 3, true,
                 [](E& e) { e.Key(key::kLeft, true).Type("7").Key(key::kEnter); }, "676", key::kEnter, "676", 2},
        EditCase{"LeftThenDigitOverwrites", "66", 3, false,
                 [](E& e) { e.Key(key::kLeft, true).Type("7").Key(key::kEnter); }, "67", key::kEnter, "67 ", 2},
        EditCase{"EscPutsTheInitialTextBack", "66", 37, true,
                 [](E& e) {
                   // 123 replaces 66, Left puts the cursor on the 3, Del removes it and Backspace
                   // removes the 2. So "1" is left, with the cursor at offset 1, when Esc arrives.
                   e.Type("123").Key(key::kLeft, true).Key(key::kDel, true).Key(key::kBackspace);
                   e.Key(key::kEsc);
                 },
                 "66", key::kEsc, "66" + Repeat(' ', 35), 1},
        EditCase{"UpEndsTheEdit", "66", 5, true, [](E& e) { e.Type("a").Key(key::kUp, true); }, "a",
                 key::kUp, "a    ", 1},
        EditCase{"DownEndsTheEdit", "66", 5, true, [](E& e) { e.Type("b").Key(key::kDown, true); },
                 "b", key::kDown, "b    ", 1},
        EditCase{"InsertStopsAtTheWidth", "", 37, true,
                 [](E& e) { e.Type(kForty).Key(key::kEnter); }, k37, key::kEnter, k37, 36},
        EditCase{"OverwriteKeepsReplacingTheLastCell", "", 37, false,
                 [](E& e) { e.Type(kForty).Key(key::kEnter); }, kForty.substr(0, 36) + "n", key::kEnter,
                 kForty.substr(0, 36) + "n", 36},
        EditCase{"BackspaceOnTheLastCellDeletesTheOneBefore", "", 37, true,
                 [](E& e) { e.Type(k37).Key(key::kBackspace).Key(key::kEnter); },
                 k37.substr(0, 35) + "k", key::kEnter, k37.substr(0, 35) + "k ", 35},
        EditCase{"DelRemovesTheCharacterUnderTheCursor", "abc", 5, true,
                 [](E& e) { e.Key(key::kHome, true).Key(key::kDel, true).Key(key::kEnter); }, "bc", key::kEnter,
                 "bc   ", 0},
        EditCase{"DelBehindTheTextDoesNothing", "ab", 5, true,
                 [](E& e) { e.Key(key::kDel, true).Key(key::kEnter); }, "ab", key::kEnter, "ab   ", 2},
        EditCase{"HomeAndEnd", "abc", 10, true,
                 [](E& e) { e.Key(key::kHome, true).Type("X").Key(key::kEnd, true).Type("Y"); e.Key(key::kEnter); },
                 "XabcY", key::kEnter, "XabcY     ", 5},
        EditCase{"EndOnAFullFieldStandsOnTheLastCharacter", "abcde", 5, false,
                 [](E& e) { e.Key(key::kEnd, true).Type("Z").Key(key::kEnter); }, "abcdZ", key::kEnter, "abcdZ",
                 4},
        EditCase{"InsertIntoAFullFieldIsIgnored", "abcde", 5, true,
                 [](E& e) { e.Key(key::kHome, true).Type("Z").Key(key::kEnter); }, "abcde", key::kEnter, "abcde",
                 0},
        EditCase{"RightStopsAtTheEndOfTheText", "ab", 10, true,
                 [](E& e) {
                   e.Key(key::kHome, true).Key(key::kRight, true).Key(key::kRight, true);
                   e.Key(key::kRight, true).Type("X").Key(key::kEnter);
                 },
                 "abX", key::kEnter, "abX       ", 3},
        EditCase{"RightStopsAtTheLastCell", "abc", 3, false,
                 [](E& e) {
                   e.Key(key::kHome, true);
                   // Five presses are more than the three cells need. The text fills the field, so
                   // the cursor stops on c at offset 2, and Z overwrites c without moving on.
                   for (int i = 0; i < 5; ++i) e.Key(key::kRight, true);
                   e.Type("Z").Key(key::kEnter);
                 },
                 "abZ", key::kEnter, "abZ", 2},
        EditCase{"KeysThatCannotBeTypedAreIgnored", "", 5, true,
                 [](E& e) {
                   // The tilde, code 126, is refused along with 127 and 200, although ASCII counts
                   // it as printable. None of these keys moves the cursor, so the offset stays 0.
                   e.Key(key::kTab).Type("~").Key(127).Key(200).Key(1).Key(key::kAltC, true);
                   e.Key(key::kF1, true).Key(key::kEnter);
                 },
                 "", key::kEnter, "     ", 0},
        EditCase{"AnIgnoredFirstKeyKeepsTheInitialText", "66", 37, true,
                 [](E& e) { e.Key(key::kTab).Type("7").Key(key::kEnter); }, "667", key::kEnter,
                 "667" + Repeat(' ', 34), 3}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The mode is checked by its effect as well as by its flag: after Ins in the first field, Home and
// X turn "abc" into "Xbc" in the second, where inserting would give "Xabc".
TEST_F(ConsoleTest, InsModeLastsIntoTheNextFieldUntilTheServiceRestarts) {
  ASSERT_TRUE(TheConsole().insertMode);
  edge.Key(key::kIns, true).Key(key::kEnter);
  ASSERT_EQ(EditField(1, 1, 10, Counted("abc")).endKey, key::kEnter);
  EXPECT_FALSE(TheConsole().insertMode);
  edge.Key(key::kHome, true).Type("X").Key(key::kEnter);
  EXPECT_EQ(ToStdString(EditField(1, 2, 10, Counted("abc")).text), "Xbc");
  StartKeyboardService();
  EXPECT_TRUE(TheConsole().insertMode);
}

// Because the mode lasts, the two runs end in opposite modes: the first Ins switches to
// overwriting, the second back to inserting. Text and place are the same, so equal cells and
// cursor lines mean that neither mode shows.
TEST_F(ConsoleTest, InsChangesNothingOnTheScreen) {
  edge.Key(key::kIns, true).Key(key::kEnter);
  ASSERT_EQ(EditField(1, 1, 10, Counted("abc")).endKey, key::kEnter);
  std::vector<uint8_t> shown = edge.presentedCells;
  CursorState cursor = GetCursorState();
  edge.Key(key::kIns, true).Key(key::kEnter);
  ASSERT_EQ(EditField(1, 1, 10, Counted("abc")).endKey, key::kEnter);
  EXPECT_EQ(edge.presentedCells, shown);
  EXPECT_EQ(GetCursorState().startLine, cursor.startLine);
  EXPECT_EQ(GetCursorState().endLine, cursor.endLine);
}

// Esc returns all 50 characters although only 10 are drawn, so the initial text must be kept whole
// beside the edited one. The edit itself works on 10 characters, which is why Backspace and Enter
// give 9 and not 49.
TEST_F(ConsoleTest, ALongInitialTextIsEditedWithinTheFieldAndEscGivesItBack) {
  std::string initial = Repeat('w', 50);
  edge.Key(key::kEsc);
  EditResult cancelled = EditField(1, 3, 10, Counted(initial));
  EXPECT_EQ(ToStdString(cancelled.text), initial);
  EXPECT_EQ(RowText(3, 1, 11), Repeat('w', 10) + " ");
  edge.Key(key::kBackspace).Key(key::kEnter);
  EXPECT_EQ(ToStdString(EditField(1, 3, 10, Counted(initial)).text), Repeat('w', 9));
}

// The bottom-row prompt as the reader asks for a search text.
struct PromptCase {
  const char* name;
  bool colour;
  TextAttribute callerAttribute;
  // In all three cases the label keeps the caller's background while editing and gets foreground
  // 15, with bit 7 cleared: 0x4E and 0xCE both give 0x4F, and 0x07 gives 0x0F.
  TextAttribute labelWhileEditing, fieldColours;
  uint8_t cursorStart, cursorEnd;
  TextAttribute rowAfter;
};

class PromptFieldCases : public ConsoleTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(PromptFieldCases, ColoursTheFieldOnlyWhileEditing) {
  const PromptCase& c = GetParam();
  Restart(25, c.colour);
  FillWithRowMarks();
  CurrentAttribute() = c.callerAttribute;
  CountedString text = Counted("old");
  edge.Type("new").Key(key::kEnter);
  uint8_t key = PromptField(1, 25, 37, Counted("Find: "), text);

  EXPECT_EQ(key, key::kEnter);
  EXPECT_EQ(ToStdString(text), "new");
  // While the last key was awaited: label, then the field in its colours.
  TheConsole().cells = edge.presentedCells;
  // The presented cells were copied into the console so that the row helpers can read them. The
  // label takes columns 1 to 6 and the field columns 7 to 43, so column 44 must still hold the
  // mark of row 25.
  EXPECT_EQ(RowText(25, 1, 44), "Find: new" + Repeat(' ', 34) + "y");
  EXPECT_EQ(RowAttributes(25, 1, 6), AttributeRun(c.labelWhileEditing, 6));
  EXPECT_EQ(RowAttributes(25, 7, 43), AttributeRun(c.fieldColours, 37));
  EXPECT_EQ(edge.presentedCursorColumn, 10);
}

TEST_P(PromptFieldCases, LeavesLabelAndTextInTheCallersAttribute) {
  const PromptCase& c = GetParam();
  Restart(25, c.colour);
  FillWithRowMarks();
  CurrentAttribute() = c.callerAttribute;
  CountedString text = Counted("old");
  edge.Type("new").Key(key::kEnter);
  EXPECT_EQ(PromptField(1, 25, 37, Counted("Find: "), text), key::kEnter);

  EXPECT_EQ(RowText(25), "Find: new" + Repeat(' ', 34) + Repeat('y', 37));
  EXPECT_EQ(RowAttributes(25), AttributeRun(c.rowAfter, 43) + AttributeRun(0x07, 37));
  EXPECT_EQ(RowText(24), Repeat('x', 80));
  EXPECT_EQ(CurrentAttribute(), c.callerAttribute);
  CursorState cursor = GetCursorState();
  EXPECT_EQ(cursor.column, 44);
  EXPECT_EQ(cursor.row, 25);
  EXPECT_EQ(cursor.startLine, c.cursorStart);
  EXPECT_EQ(cursor.endLine, c.cursorEnd);
  // Writing on the bottom row must not push the screen up, hence the empty scroll list here and
  // the untouched row 24 above.
  EXPECT_TRUE(TheConsole().pendingScrolls.empty());
}

INSTANTIATE_TEST_SUITE_P(Displays, PromptFieldCases,
                         ::testing::Values(PromptCase{"Colour", true, 0x4E, 0x4F, 0x1F, 6, 7, 0x4E},
                                           PromptCase{"Monochrome", false, 0x07, 0x0F, 0x70, 12, 13,
                                                      0x07},
                                           PromptCase{"BlinkBitInTheCallersAttribute", true, 0xCE,
                                                      0x4F, 0x1F, 6, 7, 0xCE}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(ConsoleTest, PromptFieldReportsTheEndingKey) {
  struct {
    void (*script)(ScriptedEdge&);
    uint8_t key;
    bool extended;
    std::string text;
  } cases[] = {{[](E& e) { e.Type("x").Key(key::kEsc); }, key::kEsc, false, "old"},
               {[](E& e) { e.Type("x").Key(key::kUp, true); }, key::kUp, true, "x"},
               {[](E& e) { e.Key(key::kDown, true); }, key::kDown, true, "old"}};
  // The prompts share one console, so each must clear what the one before left: after "old", the
  // "x" case expects three blanks behind its text.
  for (const auto& c : cases) {
    CountedString text = Counted("old");
    c.script(edge);
    EXPECT_EQ(PromptField(1, 25, 37, Counted("Find: "), text), c.key);
    EXPECT_EQ(ToStdString(text), c.text);
    EXPECT_EQ(RowText(25, 1, 10), "Find: " + c.text + Repeat(' ', 4 - c.text.size()));
  }
}

}  // namespace
