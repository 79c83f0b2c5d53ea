// Windows console key events become the PC keys the reader knows: the cursor
// and editing keys and the function keys by their virtual-key codes, with
// Ctrl, Alt and Shift; Esc even when the console gives it no character (as
// wine's does); typed characters by their code page byte.
#include "console/console_key_events.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace console_state;

// The first three braces of a row give the virtual-key code, the character the console sent and
// the control-key state, in that order. The expected key counts only when kind is kKey, so the
// rows for a break, a redraw or no key leave it as {}.
struct KeyCase {
  const char* name;
  ConsoleKey pressed;
  TypedKey::Kind kind;
  KeyPress key;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of KeyCase;
// without it a failure prints the raw bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.name;
}

class ConsoleKeyEvent : public testing::TestWithParam<KeyCase> {};

TEST_P(ConsoleKeyEvent, IsThePcKey) {
  const KeyCase& c = GetParam();
  const TypedKey typed = KeyOfConsoleEvent(c.pressed, {});
  EXPECT_EQ(typed.kind, c.kind);
  // For the other kinds the key carries no expectation, so comparing it would tie the test to
  // values nobody relies on.
  if (c.kind == TypedKey::kKey) {
    EXPECT_EQ(typed.key.code, c.key.code);
    EXPECT_EQ(typed.key.extended, c.key.extended);
  }
}

// KeypadPgDn, CtrlEnd and AltUp come without this flag and still expect an extended key, so the
// flag must not decide the result.
constexpr uint32_t kEnhanced = 0x0100;  // the grey keys beside the keypad

// Function keys run on from F1 at 0x70, so 0x72 is F3 and 0x7B is F12. Windows reports AltGr as
// right Alt with left Ctrl, and that pair must give the plain '@', not an Alt key. U+00E4 becomes
// its code page 437 byte, 0x84. The row names become test names, so each must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, ConsoleKeyEvent,
    testing::Values(
        KeyCase{"Down", {0x28, 0, kEnhanced}, TypedKey::kKey, {key::kDown, true}},
        KeyCase{"KeypadPgDn", {0x22, 0, 0}, TypedKey::kKey, {key::kPgDn, true}},
        KeyCase{"Home", {0x24, 0, kEnhanced}, TypedKey::kKey, {key::kHome, true}},
        KeyCase{"CtrlEnd", {0x23, 0, kLeftCtrl}, TypedKey::kKey, {key::kCtrlEnd, true}},
        KeyCase{"AltUp", {0x26, 0, kLeftAlt}, TypedKey::kKey, {key::kAltUp, true}},
        KeyCase{"Del", {0x2E, 0, kEnhanced}, TypedKey::kKey, {key::kDel, true}},
        KeyCase{"F1", {0x70, 0, 0}, TypedKey::kKey, {key::kF1, true}},
        KeyCase{"ShiftF3", {0x72, 0, kShift}, TypedKey::kKey, {key::kShiftF3, true}},
        KeyCase{"CtrlF10", {0x79, 0, kRightCtrl}, TypedKey::kKey, {key::CtrlFunctionKey(10), true}},
        KeyCase{"AltF12", {0x7B, 0, kLeftAlt}, TypedKey::kKey, {key::AltFunctionKey(12), true}},
        KeyCase{"AltC", {'C', 'c', kLeftAlt}, TypedKey::kKey, {key::kAltC, true}},
        KeyCase{"AltCWithoutCharacter", {'C', 0, kLeftAlt}, TypedKey::kKey, {key::kAltC, true}},
        KeyCase{"Alt0", {'0', 0, kRightAlt}, TypedKey::kKey, {key::kAlt0, true}},
        KeyCase{"Alt9", {'9', 0, kLeftAlt}, TypedKey::kKey, {key::kAlt1 + 8, true}},
        KeyCase{"EscWithoutCharacter", {0x1B, 0, 0}, TypedKey::kKey, {key::kEsc, false}},
        KeyCase{"Tab", {0x09, '\t', 0}, TypedKey::kKey, {key::kTab, false}},
        KeyCase{"ShiftTab", {0x09, '\t', kShift}, TypedKey::kKey, {key::kShiftTab, true}},
        KeyCase{"Enter", {0x0D, '\r', 0}, TypedKey::kKey, {key::kEnter, false}},
        KeyCase{"Backspace", {0x08, 8, 0}, TypedKey::kKey, {key::kBackspace, false}},
        KeyCase{"Letter", {'Q', 'q', 0}, TypedKey::kKey, {'q', false}},
        KeyCase{"ShiftedLetter", {'Q', 'Q', kShift}, TypedKey::kKey, {'Q', false}},
        KeyCase{"AltGrTypesItsCharacter",
                {'Q', '@', kRightAlt | kLeftCtrl},
                TypedKey::kKey,
                {'@', false}},
        KeyCase{"CodePageLetter", {0xDE, 0x00E4, 0}, TypedKey::kKey, {0x84, false}},
        KeyCase{"CtrlA", {'A', 0, kLeftCtrl}, TypedKey::kKey, {1, false}},
        KeyCase{"CtrlCIsTheBreak", {'C', 3, kLeftCtrl}, TypedKey::kBreak, {}},
        KeyCase{"CtrlLRedraws", {'L', 12, kRightCtrl}, TypedKey::kRedraw, {}},
        KeyCase{"CtrlZIsNothing", {'Z', 26, kLeftCtrl}, TypedKey::kNone, {}},
        KeyCase{"ShiftAlone", {0x10, 0, kShift}, TypedKey::kNone, {}},
        KeyCase{"CharacterBeyondTheCodePage", {0xDE, 0x0144, 0}, TypedKey::kNone, {}},
        KeyCase{"HalfOfASurrogatePair", {0, 0xD83D, 0}, TypedKey::kNone, {}}),
    [](const auto& param_info) { return param_info.param.name; });

// U+0144 gives no key under default settings, as CharacterBeyondTheCodePage shows, so the byte F4h
// here can come only from the book's entry.
TEST(ConsoleKeyEvent, ABooksOwnGlyphIsTypedAsItsByte) {
  ConsoleKeySettings settings;
  settings.book[0xF4].character = 0x0144;  // ń
  const TypedKey typed = KeyOfConsoleEvent({0xDE, 0x0144, 0}, settings);
  EXPECT_EQ(typed.kind, TypedKey::kKey);
  EXPECT_EQ(typed.key.code, 0xF4);
  // The code page character the glyph's byte stood for is no longer typed.
  EXPECT_EQ(KeyOfConsoleEvent({0xDE, 0x2320, 0}, settings).kind, TypedKey::kNone);
}

}  // namespace
