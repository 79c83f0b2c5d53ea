// Console key events to PC keys. The cursor and editing keys, the function
// keys, Esc, Tab and the Alt combinations are known by their virtual-key
// code, since some consoles (wine's among them) report Esc and the Alt keys
// with no character; every other key by the character it types.
#include "console/console_key_events.h"

#include <optional>

#include "common/cp437.h"

namespace {

namespace vk {
constexpr uint16_t kBack = 0x08;
constexpr uint16_t kTab = 0x09;
constexpr uint16_t kReturn = 0x0D;
constexpr uint16_t kShift = 0x10;
constexpr uint16_t kControl = 0x11;
constexpr uint16_t kMenu = 0x12;
constexpr uint16_t kCapital = 0x14;
constexpr uint16_t kEscape = 0x1B;
constexpr uint16_t kF1 = 0x70;
constexpr uint16_t kF12 = 0x7B;
}  // namespace vk

// The cursor and editing keys: the virtual key, then its scan code alone,
// with Ctrl and with Alt.
struct EditingKey {
  uint16_t virtualKey;
  uint8_t plain, ctrl, alt;
};
constexpr EditingKey kEditingKeys[] = {
    {0x21, key::kPgUp, key::kCtrlPgUp, key::kAltPgUp},
    {0x22, key::kPgDn, key::kCtrlPgDn, key::kAltPgDn},
    {0x23, key::kEnd, key::kCtrlEnd, key::kAltEnd},
    {0x24, key::kHome, key::kCtrlHome, key::kAltHome},
    {0x25, key::kLeft, key::kCtrlLeft, key::kAltLeft},
    {0x26, key::kUp, key::kCtrlUp, key::kAltUp},
    {0x27, key::kRight, key::kCtrlRight, key::kAltRight},
    {0x28, key::kDown, key::kCtrlDown, key::kAltDown},
    {0x2D, key::kIns, key::kCtrlIns, key::kAltIns},
    {0x2E, key::kDel, key::kCtrlDel, key::kAltDel},
};

TypedKey Plain(uint8_t code) {
  return {TypedKey::kKey, {code, false}};
}
TypedKey Extended(uint8_t code) {
  return {TypedKey::kKey, {code, true}};
}

bool Has(uint32_t state, uint32_t flags) {
  return (state & flags) != 0;
}

// The code page byte a typed character stands for: the book's own glyph
// first, then code page 437.
std::optional<uint8_t> ByteOfCharacter(char32_t c, const BookGlyphs& book) {
  if (c < 0x80) return static_cast<uint8_t>(c);
  for (unsigned b = 0; b < 256; ++b) {
    if (book[b].character == c) return static_cast<uint8_t>(b);
  }
  for (unsigned b = 0x80; b < 256; ++b) {
    if (kCp437ToUnicode[b] == c && book[b].character == 0) return static_cast<uint8_t>(b);
  }
  return std::nullopt;
}

std::optional<TypedKey> EditingKeyOf(const ConsoleKey& pressed, bool ctrl, bool alt) {
  for (const EditingKey& k : kEditingKeys) {
    if (k.virtualKey != pressed.virtualKey) continue;
    return Extended(alt ? k.alt : ctrl ? k.ctrl : k.plain);
  }
  return std::nullopt;
}

std::optional<TypedKey> FunctionKeyOf(const ConsoleKey& pressed, bool ctrl, bool alt) {
  if (pressed.virtualKey < vk::kF1 || pressed.virtualKey > vk::kF12) return std::nullopt;
  const unsigned n = pressed.virtualKey - vk::kF1 + 1u;
  if (alt) return Extended(key::AltFunctionKey(n));
  if (ctrl) return Extended(key::CtrlFunctionKey(n));
  if (Has(pressed.controlState, console_state::kShift)) return Extended(key::ShiftFunctionKey(n));
  return Extended(key::FunctionKey(n));
}

// Alt with a letter or a digit, by the key's own code ('A' to 'Z', '0' to
// '9'), whatever character the layout gives it.
std::optional<TypedKey> AltKeyOf(const ConsoleKey& pressed) {
  const uint16_t v = pressed.virtualKey;
  if (v >= 'A' && v <= 'Z') return Extended(key::AltLetter(static_cast<char>(v - 'A' + 'a')));
  if (v == '0') return Extended(key::kAlt0);
  if (v >= '1' && v <= '9') return Extended(static_cast<uint8_t>(key::kAlt1 + (v - '1')));
  return std::nullopt;
}

// Ctrl with a letter types its control character, which some consoles leave
// out of the event.
TypedKey CtrlLetter(uint16_t letter) {
  const auto code = static_cast<uint8_t>(letter - 'A' + 1);
  if (code == 3) return {TypedKey::kBreak, {}};
  if (code == key::kCtrlL) return {TypedKey::kRedraw, {}};
  if (code == key::kCtrlZ) return {};  // a console has no suspending
  return Plain(code);
}

}  // namespace

TypedKey KeyOfConsoleEvent(const ConsoleKey& pressed, const ConsoleKeySettings& settings) {
  const uint16_t v = pressed.virtualKey;
  const uint32_t state = pressed.controlState;
  const bool alt = Has(state, console_state::kLeftAlt | console_state::kRightAlt);
  const bool ctrl = Has(state, console_state::kLeftCtrl | console_state::kRightCtrl);
  if (v == vk::kShift || v == vk::kControl || v == vk::kMenu || v == vk::kCapital) return {};
  if (auto k = EditingKeyOf(pressed, ctrl, alt)) return *k;
  if (auto k = FunctionKeyOf(pressed, ctrl, alt)) return *k;
  // Ctrl with Alt is AltGr on many layouts: it types a character.
  if (alt && !ctrl) {
    if (auto k = AltKeyOf(pressed)) return *k;
  }
  if (ctrl && !alt && v >= 'A' && v <= 'Z') return CtrlLetter(v);
  switch (v) {
    case vk::kEscape:
      return Plain(key::kEsc);
    case vk::kTab:
      return Has(state, console_state::kShift) ? Extended(key::kShiftTab) : Plain(key::kTab);
    case vk::kReturn:
      return Plain(key::kEnter);
    case vk::kBack:
      return Plain(key::kBackspace);
    default:
      break;
  }
  if (pressed.character == 0 || (pressed.character >= 0xD800 && pressed.character < 0xE000))
    return {};
  if (pressed.character == 3) return {TypedKey::kBreak, {}};
  if (std::optional<uint8_t> byte = ByteOfCharacter(pressed.character, settings.book))
    return Plain(*byte);
  return {};
}
