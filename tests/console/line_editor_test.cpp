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
  InsertMode = c.insertMode;
  CurrentAttribute() = 0x1F;
  c.script(edge);
  EditResult result = EditField(kFieldColumn, kFieldRow, c.width, Counted(c.initial));
  EXPECT_EQ(ToStdString(result.text), c.expectedText);
  EXPECT_EQ(result.endKey, c.expectedKey);
  EXPECT_EQ(RowText(kFieldRow, kFieldColumn, kFieldColumn + c.width - 1), c.expectedField);
  EXPECT_EQ(edge.presentedCursorColumn - kFieldColumn, c.cursorOffset);
  EXPECT_EQ(edge.presentedCursorRow, kFieldRow);
  EXPECT_EQ(edge.KeysLeft(), 0u);
}

const std::string k37 = kForty.substr(0, 37);

INSTANTIATE_TEST_SUITE_P(
    Scripts, EditFieldCases,
    ::testing::Values(
        EditCase{"FirstDigitReplacesTheText", "66", 3, true,
                 [](E& e) { e.Type("7").Key(E::kEnter); }, "7", 13, "7  ", 1},
        EditCase{"LeftThenDigitInserts", "66", 3, true,
                 [](E& e) { e.Key(E::kLeft, true).Type("7").Key(E::kEnter); }, "676", 13, "676", 2},
        EditCase{"LeftThenDigitOverwrites", "66", 3, false,
                 [](E& e) { e.Key(E::kLeft, true).Type("7").Key(E::kEnter); }, "67", 13, "67 ", 2},
        EditCase{"EscPutsTheInitialTextBack", "66", 37, true,
                 [](E& e) {
                   e.Type("123").Key(E::kLeft, true).Key(E::kDel, true).Key(E::kBackspace);
                   e.Key(E::kEsc);
                 },
                 "66", 27, "66" + Repeat(' ', 35), 1},
        EditCase{"UpEndsTheEdit", "66", 5, true, [](E& e) { e.Type("a").Key(E::kUp, true); }, "a",
                 72, "a    ", 1},
        EditCase{"DownEndsTheEdit", "66", 5, true, [](E& e) { e.Type("b").Key(E::kDown, true); },
                 "b", 80, "b    ", 1},
        EditCase{"InsertStopsAtTheWidth", "", 37, true,
                 [](E& e) { e.Type(kForty).Key(E::kEnter); }, k37, 13, k37, 36},
        EditCase{"OverwriteKeepsReplacingTheLastCell", "", 37, false,
                 [](E& e) { e.Type(kForty).Key(E::kEnter); }, kForty.substr(0, 36) + "n", 13,
                 kForty.substr(0, 36) + "n", 36},
        EditCase{"BackspaceOnTheLastCellDeletesTheOneBefore", "", 37, true,
                 [](E& e) { e.Type(k37).Key(E::kBackspace).Key(E::kEnter); },
                 k37.substr(0, 35) + "k", 13, k37.substr(0, 35) + "k ", 35},
        EditCase{"DelRemovesTheCharacterUnderTheCursor", "abc", 5, true,
                 [](E& e) { e.Key(E::kHome, true).Key(E::kDel, true).Key(E::kEnter); }, "bc", 13,
                 "bc   ", 0},
        EditCase{"DelBehindTheTextDoesNothing", "ab", 5, true,
                 [](E& e) { e.Key(E::kDel, true).Key(E::kEnter); }, "ab", 13, "ab   ", 2},
        EditCase{"HomeAndEnd", "abc", 10, true,
                 [](E& e) { e.Key(E::kHome, true).Type("X").Key(E::kEnd, true).Type("Y"); e.Key(E::kEnter); },
                 "XabcY", 13, "XabcY     ", 5},
        EditCase{"EndOnAFullFieldStandsOnTheLastCharacter", "abcde", 5, false,
                 [](E& e) { e.Key(E::kEnd, true).Type("Z").Key(E::kEnter); }, "abcdZ", 13, "abcdZ",
                 4},
        EditCase{"InsertIntoAFullFieldIsIgnored", "abcde", 5, true,
                 [](E& e) { e.Key(E::kHome, true).Type("Z").Key(E::kEnter); }, "abcde", 13, "abcde",
                 0},
        EditCase{"RightStopsAtTheEndOfTheText", "ab", 10, true,
                 [](E& e) {
                   e.Key(E::kHome, true).Key(E::kRight, true).Key(E::kRight, true);
                   e.Key(E::kRight, true).Type("X").Key(E::kEnter);
                 },
                 "abX", 13, "abX       ", 3},
        EditCase{"RightStopsAtTheLastCell", "abc", 3, false,
                 [](E& e) {
                   e.Key(E::kHome, true);
                   for (int i = 0; i < 5; ++i) e.Key(E::kRight, true);
                   e.Type("Z").Key(E::kEnter);
                 },
                 "abZ", 13, "abZ", 2},
        EditCase{"KeysThatCannotBeTypedAreIgnored", "", 5, true,
                 [](E& e) {
                   e.Key(E::kTab).Type("~").Key(127).Key(200).Key(1).Key(E::kAltC, true);
                   e.Key(E::kF1, true).Key(E::kEnter);
                 },
                 "", 13, "     ", 0},
        EditCase{"AnIgnoredFirstKeyKeepsTheInitialText", "66", 37, true,
                 [](E& e) { e.Key(E::kTab).Type("7").Key(E::kEnter); }, "667", 13,
                 "667" + Repeat(' ', 34), 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsoleTest, InsModeLastsIntoTheNextFieldUntilTheServiceRestarts) {
  ASSERT_TRUE(InsertMode);
  edge.Key(E::kIns, true).Key(E::kEnter);
  EditField(1, 1, 10, Counted("abc"));
  EXPECT_FALSE(InsertMode);
  edge.Key(E::kHome, true).Type("X").Key(E::kEnter);
  EXPECT_EQ(ToStdString(EditField(1, 2, 10, Counted("abc")).text), "Xbc");
  StartKeyboardService();
  EXPECT_TRUE(InsertMode);
}

TEST_F(ConsoleTest, InsChangesNothingOnTheScreen) {
  edge.Key(E::kIns, true).Key(E::kEnter);
  EditField(1, 1, 10, Counted("abc"));
  std::vector<uint8_t> shown = edge.presentedCells;
  CursorState cursor = GetCursorState();
  edge.Key(E::kIns, true).Key(E::kEnter);
  EditField(1, 1, 10, Counted("abc"));
  EXPECT_EQ(edge.presentedCells, shown);
  EXPECT_EQ(GetCursorState().startLine, cursor.startLine);
  EXPECT_EQ(GetCursorState().endLine, cursor.endLine);
}

TEST_F(ConsoleTest, ALongInitialTextIsEditedWithinTheFieldAndEscGivesItBack) {
  std::string initial = Repeat('w', 50);
  edge.Key(E::kEsc);
  EditResult cancelled = EditField(1, 3, 10, Counted(initial));
  EXPECT_EQ(ToStdString(cancelled.text), initial);
  EXPECT_EQ(RowText(3, 1, 11), Repeat('w', 10) + " ");
  edge.Key(E::kBackspace).Key(E::kEnter);
  EXPECT_EQ(ToStdString(EditField(1, 3, 10, Counted(initial)).text), Repeat('w', 9));
}

// The bottom-row prompt as the reader asks for a search text.
struct PromptCase {
  const char* name;
  bool colour;
  TextAttribute callerAttribute;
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
  edge.Type("new").Key(E::kEnter);
  uint8_t key = PromptField(1, 25, 37, Counted("Find: "), text);

  EXPECT_EQ(key, 13);
  EXPECT_EQ(ToStdString(text), "new");
  // While the last key was awaited: label, then the field in its colours.
  TheConsole().cells = edge.presentedCells;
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
  edge.Type("new").Key(E::kEnter);
  PromptField(1, 25, 37, Counted("Find: "), text);

  EXPECT_EQ(RowText(25), "Find: new" + Repeat(' ', 34) + Repeat('y', 37));
  EXPECT_EQ(RowAttributes(25), AttributeRun(c.rowAfter, 43) + AttributeRun(0x07, 37));
  EXPECT_EQ(RowText(24), Repeat('x', 80));
  EXPECT_EQ(CurrentAttribute(), c.callerAttribute);
  CursorState cursor = GetCursorState();
  EXPECT_EQ(cursor.column, 44);
  EXPECT_EQ(cursor.row, 25);
  EXPECT_EQ(cursor.startLine, c.cursorStart);
  EXPECT_EQ(cursor.endLine, c.cursorEnd);
  EXPECT_TRUE(TheConsole().pendingScrolls.empty());
}

INSTANTIATE_TEST_SUITE_P(Displays, PromptFieldCases,
                         ::testing::Values(PromptCase{"Colour", true, 0x4E, 0x4F, 0x1F, 6, 7, 0x4E},
                                           PromptCase{"Monochrome", false, 0x07, 0x0F, 0x70, 12, 13,
                                                      0x07},
                                           PromptCase{"BlinkBitInTheCallersAttribute", true, 0xCE,
                                                      0x4F, 0x1F, 6, 7, 0xCE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsoleTest, PromptFieldReportsTheEndingKey) {
  struct {
    void (*script)(ScriptedEdge&);
    uint8_t key;
    bool extended;
    std::string text;
  } cases[] = {{[](E& e) { e.Type("x").Key(E::kEsc); }, 27, false, "old"},
               {[](E& e) { e.Type("x").Key(E::kUp, true); }, 72, true, "x"},
               {[](E& e) { e.Key(E::kDown, true); }, 80, true, "old"}};
  for (const auto& c : cases) {
    CountedString text = Counted("old");
    c.script(edge);
    EXPECT_EQ(PromptField(1, 25, 37, Counted("Find: "), text), c.key);
    EXPECT_EQ(LastKeyExtended, c.extended);
    EXPECT_EQ(ToStdString(text), c.text);
    EXPECT_EQ(RowText(25, 1, 10), "Find: " + c.text + Repeat(' ', 4 - c.text.size()));
  }
}

}  // namespace
