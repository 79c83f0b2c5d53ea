// The emulated terminal as the measurements use it: keys encoded in the modes
// the program set, without taking the answers the program is still owed, and
// screens compared cell by cell, colours included.
#include "harness/vterm_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// `name` becomes the last part of the test's name, so it must be unique in the list and hold only
// characters GoogleTest accepts there.
struct KeyCase {
  const char* name;
  std::string modes;  // what the program sent first
  VTermKey key;
  std::string sent;
};

class KeyInModes : public testing::TestWithParam<KeyCase> {};

// Each case gets a fresh screen, so a mode set by one cannot change the bytes expected in the
// next.
TEST_P(KeyInModes, IsSentAsTheTerminalSendsIt) {
  VtermScreen screen(25, 80);
  screen.Feed(GetParam().modes);
  EXPECT_EQ(screen.KeyBytes(GetParam().key), GetParam().sent);
}

// ESC [?1h turns on application cursor keys, which changes Down from ESC [ B to ESC O B, and ESC
// [?1l turns it off again. Page Down keeps its bytes in that mode. The keypad has a switch of its
// own, ESC =, after which its 5 is sent as ESC O u.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyInModes,
    testing::Values(KeyCase{"DownNormal", "", VTERM_KEY_DOWN, "\x1b[B"},
                    KeyCase{"DownApplication", "\x1b[?1h", VTERM_KEY_DOWN, "\x1bOB"},
                    KeyCase{"DownApplicationReset", "\x1b[?1h\x1b[?1l", VTERM_KEY_DOWN, "\x1b[B"},
                    KeyCase{"HomeNormal", "", VTERM_KEY_HOME, "\x1b[H"},
                    KeyCase{"HomeApplication", "\x1b[?1h", VTERM_KEY_HOME, "\x1bOH"},
                    KeyCase{"PageDownEither", "\x1b[?1h", VTERM_KEY_PAGEDOWN, "\x1b[6~"},
                    KeyCase{"KeypadFiveNumeric", "", VTERM_KEY_KP_5, "5"},
                    KeyCase{"KeypadFiveApplication", "\x1b=", VTERM_KEY_KP_5, "\x1bOu"},
                    KeyCase{"Enter", "", VTERM_KEY_ENTER, "\r"},
                    KeyCase{"Escape", "", VTERM_KEY_ESCAPE, "\x1b"}),
    [](const testing::TestParamInfo<KeyCase>& test) { return test.param.name; });

// The query leaves a cursor report waiting. KeyBytes must return the key's bytes alone and keep
// that report queued; the first TakeReplies hands it over and empties the queue, so the second
// gets nothing.
TEST(VtermScreen, KeyBytesLeaveTheOwedAnswersToTakeReplies) {
  VtermScreen screen(25, 80);
  screen.Feed("\x1b[6n");  // where is the cursor?
  EXPECT_EQ(screen.KeyBytes(VTERM_KEY_DOWN), "\x1b[B");
  EXPECT_EQ(screen.TakeReplies(), "\x1b[1;1R");
  EXPECT_EQ(screen.TakeReplies(), "");
}

struct ChangeCase {
  const char* name;
  std::string first, second;  // each fed to a fresh screen
  bool differ;
};

class SnapshotChange : public testing::TestWithParam<ChangeCase> {};

TEST_P(SnapshotChange, IsSeenWhereACellDiffers) {
  VtermScreen a(25, 80), b(25, 80);
  a.Feed(GetParam().first);
  b.Feed(GetParam().second);
  EXPECT_EQ(a.Snapshot() != b.Snapshot(), GetParam().differ);
}

// Background colours a space, so cells without a visible character must still compare unequal.
// DirectColour differs by one step in the blue part only. CursorOnly ends with the cursor in
// column 1 on one screen and column 3 on the other, yet the cells are equal, so the snapshots must
// be too.
INSTANTIATE_TEST_SUITE_P(
    Screens, SnapshotChange,
    testing::Values(ChangeCase{"SameText", "abc", "abc", false},
                    ChangeCase{"OtherCharacter", "abc", "abd", true},
                    ChangeCase{"OtherRow", "abc", "\r\nabc", true},
                    ChangeCase{"IndexedColour", "\x1b[31mX", "\x1b[32mX", true},
                    ChangeCase{"DirectColour", "\x1b[38;2;1;2;3mX", "\x1b[38;2;1;2;4mX", true},
                    ChangeCase{"Background", "\x1b[44m \x1b[m", "\x1b[45m \x1b[m", true},
                    ChangeCase{"Italic", "\x1b[3mX", "X", true},
                    ChangeCase{"CursorOnly", "ab\x1b[H", "ab", false}),
    [](const testing::TestParamInfo<ChangeCase>& test) { return test.param.name; });

// Three rows of four give the 12 cells, and positions count from 1. A is written bold in colour 3;
// the reset before Z is why Z must not be bold. Clearing the screen afterwards must change the
// live cell but not the snapshot.
TEST(VtermScreen, SnapshotHoldsTheCellsAsTheyWere) {
  VtermScreen screen(3, 4);
  screen.Feed("\x1b[1;33mA\x1b[m\x1b[2;4HZ");
  const ScreenSnapshot before = screen.Snapshot();
  screen.Feed("\x1b[2J");
  ASSERT_EQ(before.cells.size(), 12u);
  EXPECT_EQ(before.At(1, 1).character, U'A');
  EXPECT_EQ(before.At(1, 1).foreground, 3);
  EXPECT_TRUE(before.At(1, 1).bold);
  EXPECT_EQ(before.At(2, 4).character, U'Z');
  EXPECT_FALSE(before.At(2, 4).bold);
  EXPECT_EQ(screen.Cell(1, 1).character, U' ');
}

// Row 1 is erased with a blue background, so it has colour but no characters. Row 2 has an x after
// two spaces, and row 3 is never touched.
TEST(VtermScreen, RowBlankLooksAtCharactersNotColours) {
  VtermScreen screen(3, 10);
  screen.Feed("\x1b[44m\x1b[2K\x1b[m\r\n  x");
  EXPECT_TRUE(screen.RowBlank(1));
  EXPECT_FALSE(screen.RowBlank(2));
  EXPECT_TRUE(screen.RowBlank(3));
}

}  // namespace
