// Key decoding as a walk over the input: at each position a short list of
// parsers is asked in turn, and each answers complete (with its length),
// not mine, or partial (its sequence may still be arriving).
#include "console/terminal/key_decoder.h"

#include <array>
#include <optional>

#include "common/cp437.h"
#include "console/key_codes.h"

namespace {

struct PcCodes {
  uint8_t plain, shift, ctrl, alt;
};

constexpr PcCodes FunctionKeyCodes(unsigned n) {
  return {key::FunctionKey(n), key::ShiftFunctionKey(n), key::CtrlFunctionKey(n),
          key::AltFunctionKey(n)};
}

// PC scan codes of each named key, indexed by NamedKey. Shift leaves the
// cursor keys as they are on the PC keyboard.
constexpr std::array<PcCodes, 23> kPcCodes = {{
    {key::kUp, key::kUp, key::kCtrlUp, key::kAltUp},
    {key::kDown, key::kDown, key::kCtrlDown, key::kAltDown},
    {key::kLeft, key::kLeft, key::kCtrlLeft, key::kAltLeft},
    {key::kRight, key::kRight, key::kCtrlRight, key::kAltRight},
    {key::kHome, key::kHome, key::kCtrlHome, key::kAltHome},
    {key::kEnd, key::kEnd, key::kCtrlEnd, key::kAltEnd},
    {key::kPgUp, key::kPgUp, key::kCtrlPgUp, key::kAltPgUp},
    {key::kPgDn, key::kPgDn, key::kCtrlPgDn, key::kAltPgDn},
    {key::kIns, key::kIns, key::kCtrlIns, key::kAltIns},
    {key::kDel, key::kDel, key::kCtrlDel, key::kAltDel},
    FunctionKeyCodes(1),
    FunctionKeyCodes(2),
    FunctionKeyCodes(3),
    FunctionKeyCodes(4),
    FunctionKeyCodes(5),
    FunctionKeyCodes(6),
    FunctionKeyCodes(7),
    FunctionKeyCodes(8),
    FunctionKeyCodes(9),
    FunctionKeyCodes(10),
    FunctionKeyCodes(11),
    FunctionKeyCodes(12),
    {key::kShiftTab, key::kShiftTab, key::kShiftTab, key::kShiftTab},
}};

enum class Outcome { kComplete, kNotMine, kPartial };

struct Match {
  Outcome outcome = Outcome::kNotMine;
  size_t length = 0;
  std::optional<InputEvent> event;  // empty: a complete sequence that means nothing here
};

Match NotMine() {
  return {};
}
Match Partial() {
  return {Outcome::kPartial, 0, std::nullopt};
}
Match Complete(size_t length, std::optional<InputEvent> event) {
  return {Outcome::kComplete, length, event};
}

InputEvent Extended(uint8_t code) {
  return KeyInput(code, true);
}
InputEvent Plain(uint8_t code) {
  return KeyInput(code, false);
}

bool IsDigit(uint8_t b) {
  return b >= '0' && b <= '9';
}

// The bytes typed are taken as unsigned, whatever the sign of char.
uint8_t ByteAt(std::string_view s, size_t at) {
  return static_cast<uint8_t>(s[at]);
}

// The parameters of a sequence: up to two numbers separated by ';'.
struct Parameters {
  unsigned first = 0;
  unsigned second = 0;
  int count = 0;
};

// Reads digits and ';' from `at`; returns the index of the first other byte.
size_t ReadParameters(std::string_view s, size_t at, Parameters& p) {
  unsigned* slots[2] = {&p.first, &p.second};
  int slot = 0;
  bool any = false;
  for (; at < s.size(); ++at) {
    const uint8_t b = ByteAt(s, at);
    if (IsDigit(b)) {
      if (slot < 2) *slots[slot] = *slots[slot] * 10 + (b - '0');
      any = true;
    } else if (b == ';') {
      ++slot;
      any = true;
    } else {
      break;
    }
  }
  p.count = any ? slot + 1 : 0;
  return at;
}

// xterm's modifier parameter (1 + bits); 0 or 1 means none.
uint8_t ModifierBits(unsigned parameter) {
  return parameter >= 2 ? static_cast<uint8_t>((parameter - 1) & 7) : 0;
}

std::optional<NamedKey> TildeKey(unsigned number) {
  switch (number) {
    case 1:
    case 7:
      return NamedKey::kHome;
    case 2:
      return NamedKey::kInsert;
    case 3:
      return NamedKey::kDelete;
    case 4:
    case 8:
      return NamedKey::kEnd;
    case 5:
      return NamedKey::kPageUp;
    case 6:
      return NamedKey::kPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return static_cast<NamedKey>(static_cast<unsigned>(NamedKey::kF1) + number - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return static_cast<NamedKey>(static_cast<unsigned>(NamedKey::kF6) + number - 17);
    case 23:
      return NamedKey::kF11;
    case 24:
      return NamedKey::kF12;
    default:
      return std::nullopt;
  }
}

// The Linux console and rxvt send Shift with F3 to F10 as numbers of their own.
std::optional<NamedKey> ShiftedFunctionKey(unsigned number) {
  switch (number) {
    case 25:
      return NamedKey::kF3;
    case 26:
      return NamedKey::kF4;
    case 28:
      return NamedKey::kF5;
    case 29:
      return NamedKey::kF6;
    case 31:
      return NamedKey::kF7;
    case 32:
      return NamedKey::kF8;
    case 33:
      return NamedKey::kF9;
    case 34:
      return NamedKey::kF10;
    default:
      return std::nullopt;
  }
}

// Final letters shared by the CSI and SS3 forms (arrows, Home, End, F1-F4).
std::optional<NamedKey> LetterKey(uint8_t final) {
  switch (final) {
    case 'A':
      return NamedKey::kUp;
    case 'B':
      return NamedKey::kDown;
    case 'C':
      return NamedKey::kRight;
    case 'D':
      return NamedKey::kLeft;
    case 'H':
      return NamedKey::kHome;
    case 'F':
      return NamedKey::kEnd;
    case 'P':
      return NamedKey::kF1;
    case 'Q':
      return NamedKey::kF2;
    case 'R':
      return NamedKey::kF3;
    case 'S':
      return NamedKey::kF4;
    default:
      return std::nullopt;
  }
}

// rxvt's lower-case arrows: shifted after CSI, with Ctrl after SS3.
std::optional<NamedKey> RxvtArrow(uint8_t final) {
  switch (final) {
    case 'a':
      return NamedKey::kUp;
    case 'b':
      return NamedKey::kDown;
    case 'c':
      return NamedKey::kRight;
    case 'd':
      return NamedKey::kLeft;
    default:
      return std::nullopt;
  }
}

std::optional<InputEvent> Named(std::optional<NamedKey> key, uint8_t modifiers) {
  if (!key) return std::nullopt;
  return NamedKeyEvent(*key, modifiers);
}

// ESC [ [ A to ESC [ [ E: the Linux console's F1 to F5.
Match ParseLinuxFunctionKey(std::string_view s) {
  if (s.size() < 4) return Partial();
  const uint8_t final = ByteAt(s, 3);
  if (final < 'A' || final > 'E') return Complete(4, std::nullopt);
  auto key = static_cast<NamedKey>(static_cast<unsigned>(NamedKey::kF1) + (final - 'A'));
  return Complete(4, NamedKeyEvent(key, 0));
}

std::optional<InputEvent> CsiKey(const Parameters& p, uint8_t final) {
  uint8_t modifiers = ModifierBits(p.second);
  switch (final) {
    case '~':
      if (auto shifted = ShiftedFunctionKey(p.first)) return NamedKeyEvent(*shifted, kShift);
      return Named(TildeKey(p.first), modifiers);
    case '^':
      return Named(TildeKey(p.first), kCtrl);  // rxvt
    case '@':
      return Named(TildeKey(p.first), kCtrl);  // rxvt, Ctrl with Shift
    case '$':
      return Named(TildeKey(p.first), kShift);  // rxvt
    case 'Z':
      return NamedKeyEvent(NamedKey::kBackTab, 0);
    default:
      break;
  }
  if (auto arrow = RxvtArrow(final)) return NamedKeyEvent(*arrow, kShift);
  return Named(LetterKey(final), modifiers);
}

// ESC [ parameters [intermediates] final. Sequences it does not know are
// swallowed whole, so that none of their bytes turn into keys.
Match ParseCsi(std::string_view s) {
  if (s.size() < 2 || s[1] != '[') return NotMine();
  if (s.size() < 3) return Partial();
  if (s[2] == '[') return ParseLinuxFunctionKey(s);
  size_t at = 2;
  while (at < s.size() && ByteAt(s, at) >= 0x30 && ByteAt(s, at) <= 0x3F) ++at;
  Parameters p;
  ReadParameters(s, 2, p);
  // rxvt ends its shifted editing keys with '$', which is an intermediate byte.
  if (at < s.size() && s[at] == '$' && at > 2) return Complete(at + 1, CsiKey(p, '$'));
  while (at < s.size() && ByteAt(s, at) >= 0x20 && ByteAt(s, at) <= 0x2F) ++at;
  if (at >= s.size()) return at > 32 ? NotMine() : Partial();
  const uint8_t final = ByteAt(s, at);
  if (final < 0x40 || final > 0x7E) return NotMine();
  bool privateMarker = ByteAt(s, 2) >= 0x3C && ByteAt(s, 2) <= 0x3F;
  return Complete(at + 1, privateMarker ? std::nullopt : CsiKey(p, final));
}

// The application keypad's keys after SS3: j to y and X stand for * + , - . /
// 0 to 9 and =; M is Enter.
std::optional<InputEvent> KeypadKey(uint8_t final) {
  if (final == 'M') return Plain(key::kEnter);
  if (final == 'X') return Plain('=');
  if (final >= 'j' && final <= 'y')
    return Plain(static_cast<uint8_t>("*+,-./0123456789"[final - 'j']));
  return std::nullopt;
}

// ESC O [modifier digits] final: application cursor keys, F1 to F4, keypad.
Match ParseSs3(std::string_view s) {
  if (s.size() < 2 || s[1] != 'O') return NotMine();
  Parameters p;
  size_t at = ReadParameters(s, 2, p);
  if (at >= s.size()) return at > 8 ? NotMine() : Partial();
  const uint8_t final = ByteAt(s, at);
  if (final < 0x40 || final > 0x7E) return NotMine();
  // Modifiers come as ESC O 1;5 P or, in older emulators, ESC O 5 P.
  uint8_t modifiers = ModifierBits(p.count >= 2 ? p.second : p.first);
  if (auto arrow = RxvtArrow(final)) return Complete(at + 1, NamedKeyEvent(*arrow, kCtrl));
  if (auto key = LetterKey(final)) return Complete(at + 1, NamedKeyEvent(*key, modifiers));
  return Complete(at + 1, KeypadKey(final));
}

Match ParseTerminalSequence(std::string_view s, const KeyDecoderSettings& settings) {
  bool partial = false;
  for (const KeySequence& sequence : settings.terminalSequences) {
    std::string_view bytes = sequence.bytes;
    if (s.size() >= bytes.size() && s.substr(0, bytes.size()) == bytes)
      return Complete(bytes.size(), NamedKeyEvent(sequence.key, sequence.modifiers));
    if (s.size() < bytes.size() && bytes.substr(0, s.size()) == s) partial = true;
  }
  return partial ? Partial() : NotMine();
}

// One of the sequences that begin with ESC, the terminal's own first.
Match ParseEscapeSequence(std::string_view s, const KeyDecoderSettings& settings, bool timedOut) {
  bool partial = false;
  for (auto parse :
       {+[](std::string_view t, const KeyDecoderSettings&k) { return ParseTerminalSequence(t, k); },
        +[](std::string_view t, const KeyDecoderSettings&) { return ParseCsi(t); },
        +[](std::string_view t, const KeyDecoderSettings&) { return ParseSs3(t); }}) {
    Match m = parse(s, settings);
    if (m.outcome == Outcome::kComplete) return m;
    if (m.outcome == Outcome::kPartial && !timedOut) partial = true;
  }
  return partial ? Partial() : NotMine();
}

// The Alt key sent as an ESC prefix: before a letter or digit, or before a
// whole sequence (ESC ESC [ A is Alt with Up).
Match ParseAltPrefix(std::string_view s, const KeyDecoderSettings& settings, bool timedOut) {
  if (s.size() < 2) return timedOut ? NotMine() : Partial();
  const uint8_t next = ByteAt(s, 1);
  if (next == key::kEsc) {
    Match inner = ParseEscapeSequence(s.substr(1), settings, timedOut);
    if (inner.outcome != Outcome::kComplete) return inner;
    if (!inner.event || !inner.event->key.extended) return NotMine();
    for (size_t k = 0; k < kPcCodes.size(); ++k) {
      if (kPcCodes[k].plain == inner.event->key.code)
        return Complete(inner.length + 1, NamedKeyEvent(static_cast<NamedKey>(k), kAlt));
    }
    return NotMine();
  }
  uint8_t code = AltScanCode(next);
  return code ? Complete(2, Extended(code)) : NotMine();
}

// A lone ESC, or ESC followed by something that is none of the above.
Match ParseEscape(std::string_view s, const KeyDecoderSettings& settings, bool timedOut) {
  Match m = ParseEscapeSequence(s, settings, timedOut);
  if (m.outcome != Outcome::kNotMine) return m;
  m = ParseAltPrefix(s, settings, timedOut);
  if (m.outcome != Outcome::kNotMine) return m;
  return Complete(1, Plain(key::kEsc));
}

std::optional<uint8_t> Cp437FromUnicode(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<uint8_t>(c);
  for (unsigned b = 128; b < 256; ++b)
    if (kCp437ToUnicode[b] == c) return static_cast<uint8_t>(b);
  return std::nullopt;
}

// Number of continuation bytes a UTF-8 lead byte announces, or -1.
int Utf8Continuations(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return -1;
}

// A byte with the eighth bit set, sent by a terminal whose Alt key sets it.
Match ParseMetaByte(uint8_t byte) {
  uint8_t code = AltScanCode(byte & 0x7F);
  return Complete(1, code ? std::optional<InputEvent>(Extended(code)) : std::nullopt);
}

// A UTF-8 character typed on the keyboard: its code page 437 byte, if it has one.
Match ParseUtf8(std::string_view s, bool timedOut) {
  const uint8_t lead = ByteAt(s, 0);
  const int continuations = Utf8Continuations(lead);
  if (continuations < 0) return ParseMetaByte(lead);
  const size_t length = static_cast<size_t>(continuations) + 1;
  char32_t c = lead & (0x3F >> continuations);
  for (size_t i = 1; i < length; ++i) {
    if (i >= s.size()) return timedOut ? ParseMetaByte(lead) : Partial();
    const uint8_t b = ByteAt(s, i);
    if ((b & 0xC0) != 0x80) return ParseMetaByte(lead);
    c = (c << 6) | (b & 0x3F);
  }
  auto code = Cp437FromUnicode(c);
  return Complete(length, code ? std::optional<InputEvent>(Plain(*code)) : std::nullopt);
}

// A single byte below 128 that is no sequence's start.
InputEvent ControlOrCharacter(uint8_t byte) {
  switch (byte) {
    case 0:
      return Extended(key::kCtrlAt);
    case 3:
      return EventInput(InputEvent::kKeyboardBreak);
    case 127:
      return Plain(key::kBackspace);  // as most terminals send it
    default:
      return Plain(byte);
  }
}

Match ParseAt(std::string_view s, const KeyDecoderSettings& settings, bool timedOut) {
  const uint8_t first = ByteAt(s, 0);
  if (first == key::kEsc) return ParseEscape(s, settings, timedOut);
  if (first >= 128) return settings.utf8 ? ParseUtf8(s, timedOut) : ParseMetaByte(first);
  return Complete(1, ControlOrCharacter(first));
}

}  // namespace

InputEvent NamedKeyEvent(NamedKey key, uint8_t modifiers) {
  const PcCodes& codes = kPcCodes[static_cast<size_t>(key)];
  if (modifiers & kCtrl) return Extended(codes.ctrl);
  if (modifiers & kAlt) return Extended(codes.alt);
  if (modifiers & kShift) return Extended(codes.shift);
  return Extended(codes.plain);
}

uint8_t AltScanCode(uint8_t character) {
  if (character >= 'a' && character <= 'z') return key::AltLetter(static_cast<char>(character));
  if (character >= 'A' && character <= 'Z')
    return key::AltLetter(static_cast<char>(character - 'A' + 'a'));
  if (character >= '1' && character <= '9')
    return static_cast<uint8_t>(key::kAlt1 + character - '1');
  if (character == '0') return key::kAlt0;
  return 0;
}

DecodedKeys DecodeKeys(std::string_view bytes, unsigned waitedMs,
                       const KeyDecoderSettings& settings) {
  DecodedKeys out;
  bool timedOut = waitedMs >= kSequenceWaitMs;
  while (out.consumed < bytes.size()) {
    Match m = ParseAt(bytes.substr(out.consumed), settings, timedOut);
    if (m.outcome != Outcome::kComplete) break;
    if (m.event) out.events.push_back(*m.event);
    out.consumed += m.length;
  }
  return out;
}
