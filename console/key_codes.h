// The keyboard's vocabulary: a key as the keyboard delivers it, the character
// codes of the plain control keys and the PC scan codes of the extended keys.
// Every part of the reader that reads keys, decodes them or scripts them names
// them from here.
#pragma once

#include <array>
#include <cstdint>

struct KeyPress {
  uint8_t code;   // character, or scan code when extended
  bool extended;  // cursor keys, Home, End, PgUp, PgDn, Ins, Del, F-keys, Alt
};

namespace key {

// Character codes of plain keys.
inline constexpr uint8_t kBackspace = 8;
inline constexpr uint8_t kTab = 9;
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kEsc = 27;
inline constexpr uint8_t kSpace = 32;
// Ctrl-Z, the terminal's suspend key, and Ctrl-L, its key for drawing the
// whole screen again.
inline constexpr uint8_t kCtrlZ = 26;
inline constexpr uint8_t kCtrlL = 12;

// Scan codes of the editing and cursor keys.
inline constexpr uint8_t kHome = 71;
inline constexpr uint8_t kUp = 72;
inline constexpr uint8_t kPgUp = 73;
inline constexpr uint8_t kLeft = 75;
inline constexpr uint8_t kRight = 77;
inline constexpr uint8_t kEnd = 79;
inline constexpr uint8_t kDown = 80;
inline constexpr uint8_t kPgDn = 81;
inline constexpr uint8_t kIns = 82;
inline constexpr uint8_t kDel = 83;

// The same keys with Ctrl.
inline constexpr uint8_t kCtrlLeft = 115;
inline constexpr uint8_t kCtrlRight = 116;
inline constexpr uint8_t kCtrlEnd = 117;
inline constexpr uint8_t kCtrlPgDn = 118;
inline constexpr uint8_t kCtrlHome = 119;
inline constexpr uint8_t kCtrlPgUp = 132;
inline constexpr uint8_t kCtrlUp = 141;
inline constexpr uint8_t kCtrlDown = 145;
inline constexpr uint8_t kCtrlIns = 146;
inline constexpr uint8_t kCtrlDel = 147;

// The same keys with Alt.
inline constexpr uint8_t kAltHome = 151;
inline constexpr uint8_t kAltUp = 152;
inline constexpr uint8_t kAltPgUp = 153;
inline constexpr uint8_t kAltLeft = 155;
inline constexpr uint8_t kAltRight = 157;
inline constexpr uint8_t kAltEnd = 159;
inline constexpr uint8_t kAltDown = 160;
inline constexpr uint8_t kAltPgDn = 161;
inline constexpr uint8_t kAltIns = 162;
inline constexpr uint8_t kAltDel = 163;

// Shift-Tab, and Ctrl-@ (the key that types the character 0).
inline constexpr uint8_t kShiftTab = 15;
inline constexpr uint8_t kCtrlAt = 3;

// Alt with the letters a to z, in alphabetical order.
inline constexpr std::array<uint8_t, 26> kAltLetters = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                        36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                        31, 20, 22, 47, 17, 45, 21, 44};
constexpr uint8_t AltLetter(char lowerCase) {
  return kAltLetters[static_cast<unsigned>(lowerCase - 'a')];
}
inline constexpr uint8_t kAltC = AltLetter('c');

// Alt with the digits: 1 to 9 run on from kAlt1, then 0.
inline constexpr uint8_t kAlt1 = 120;
inline constexpr uint8_t kAlt0 = 129;

// The function keys F1 to F12 (n from 1 to 12) alone and with Shift, Ctrl or
// Alt: F1 to F10 come in four runs of ten, F11 and F12 in a block of their own.
constexpr uint8_t FunctionKey(unsigned n) {
  return static_cast<uint8_t>(n <= 10 ? 58 + n : 122 + n);
}
constexpr uint8_t ShiftFunctionKey(unsigned n) {
  return static_cast<uint8_t>(n <= 10 ? 83 + n : 124 + n);
}
constexpr uint8_t CtrlFunctionKey(unsigned n) {
  return static_cast<uint8_t>(n <= 10 ? 93 + n : 126 + n);
}
constexpr uint8_t AltFunctionKey(unsigned n) {
  return static_cast<uint8_t>(n <= 10 ? 103 + n : 128 + n);
}
inline constexpr uint8_t kF1 = FunctionKey(1);
inline constexpr uint8_t kShiftF3 = ShiftFunctionKey(3);

}  // namespace key
