// The keys of a Windows console's key events in the keyboard's own terms. A
// console key event names its key by its virtual-key code, carries the
// character it types (0 for keys that type none) and the state of the shift
// keys; the PC keyboard's scan codes follow from the three. Kept apart from
// the console edge, and free of the console's headers, so that the whole
// table is tested on any system.
#pragma once

#include <cstdint>

#include "common/book_glyphs.h"
#include "console/key_codes.h"

// A key event as the console reports a key going down.
struct ConsoleKey {
  uint16_t virtualKey;
  uint16_t character;     // UTF-16 code unit, 0 for none
  uint32_t controlState;  // the console's shift-key flags
};

// The console's shift-key flags.
namespace console_state {
inline constexpr uint32_t kRightAlt = 0x0001;
inline constexpr uint32_t kLeftAlt = 0x0002;
inline constexpr uint32_t kRightCtrl = 0x0004;
inline constexpr uint32_t kLeftCtrl = 0x0008;
inline constexpr uint32_t kShift = 0x0010;
}  // namespace console_state

struct ConsoleKeySettings {
  BookGlyphs book{};  // typed characters that are a book's own glyph become its byte
};

// What a key event means to the reader: nothing (a shift key alone, a
// character beyond the book's characters), a key, the keyboard break
// (Ctrl-C) or a request to draw the whole screen again (Ctrl-L).
struct TypedKey {
  enum class Kind : uint8_t { kNone, kKey, kBreak, kRedraw };
  using enum Kind;
  Kind kind = kNone;
  KeyPress key{};
};

TypedKey KeyOfConsoleEvent(const ConsoleKey& pressed, const ConsoleKeySettings& settings);
