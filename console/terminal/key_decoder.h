// Key decoding: the bytes a terminal sends for its keys, turned into the
// keyboard's own codes (characters, or PC scan codes with the extended flag).
// A pure function of the bytes read so far and of how long the last of them
// has waited, so that a lone Esc is told from the start of a sequence by time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_edge.h"

// How long a byte that may begin a longer sequence (Esc, the lead byte of a
// UTF-8 character) waits for the rest before it counts on its own.
inline constexpr unsigned kSequenceWaitMs = 50;

// The keys that terminals send as sequences, before modifiers are applied.
enum class NamedKey : uint8_t {
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kBackTab,
};

// Modifier bits as xterm counts them (its parameter is these bits plus one).
enum KeyModifier : uint8_t { kShift = 1, kAlt = 2, kCtrl = 4 };

// A sequence this particular terminal sends for a key (from its terminfo
// entry), tried before the common xterm, rxvt and Linux console forms.
struct KeySequence {
  std::string bytes;
  NamedKey key;
  uint8_t modifiers = 0;
};

struct KeyDecoderSettings {
  bool utf8 = true;  // bytes from 128 up are UTF-8 characters, else meta keys
  std::vector<KeySequence> terminalSequences;
};

struct DecodedKeys {
  std::vector<InputEvent> events;  // keys and keyboard breaks
  // Bytes used; the rest (the start of a sequence that may still be
  // arriving) is to be passed again, with more bytes or more waiting.
  size_t consumed = 0;
};

// Decodes every key at the front of `bytes`. `waitedMs` is how long the last
// byte has been waiting for a successor: from kSequenceWaitMs on, an
// unfinished sequence is taken as the keys its bytes make on their own.
DecodedKeys DecodeKeys(std::string_view bytes, unsigned waitedMs,
                       const KeyDecoderSettings& settings);

// The keyboard's code for a named key with modifiers (Ctrl before Alt before
// Shift, as far as the PC keyboard has a code for the combination).
InputEvent NamedKeyEvent(NamedKey key, uint8_t modifiers);

// The PC scan code of Alt with a letter or digit, or 0 when it has none.
uint8_t AltScanCode(uint8_t character);
