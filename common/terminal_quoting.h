// Text from outside (a source's words, a file name, an environment variable)
// shown in a message. A message goes to the user's terminal, where a control
// character could move the cursor, retitle the window or clear the screen,
// and a direction control could reorder what the user reads: each such
// character is written as its code point (U+001B), a byte that is not UTF-8
// as its value (\x9B), and everything else as it stands. The binder's and
// the reader's messages are quoted here alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// The characters a terminal may act on instead of showing: C0, DEL and C1;
// the marks, embeddings, overrides and isolates that set the direction of
// what follows; the line and paragraph separators; the deprecated format
// controls beside the isolates.
inline bool IsTerminalControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x206F);
}

namespace terminal_quoting {

// The length of the UTF-8 sequence at the start of `text` and its code
// point, or 0 when it is not a well-formed one (overlong forms, surrogates
// and values past U+10FFFF included).
inline size_t DecodeOne(std::string_view text, char32_t& c) {
  const auto lead = static_cast<uint8_t>(text[0]);
  size_t length = lead < 0x80                   ? 1
                  : lead >= 0xC2 && lead < 0xE0 ? 2
                  : lead >= 0xE0 && lead < 0xF0 ? 3
                  : lead >= 0xF0 && lead < 0xF5 ? 4
                                                : 0;
  if (length == 0 || length > text.size()) return 0;
  c = length == 1 ? lead : static_cast<char32_t>(lead & (0x7F >> length));
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    c = (c << 6) | static_cast<char32_t>(next & 0x3F);
  }
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return length;
}

}  // namespace terminal_quoting

// `text` with each character IsTerminalControl names written as U+XXXX and
// each byte that is not part of valid UTF-8 as \xHH. Quoting quoted text
// changes nothing.
inline std::string QuotedForTerminal(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size());
  char name[16];
  while (!text.empty()) {
    char32_t c = 0;
    const size_t length = terminal_quoting::DecodeOne(text, c);
    if (length == 0) {
      std::snprintf(name, sizeof name, "\\x%02X",
                    static_cast<unsigned>(static_cast<uint8_t>(text[0])));
      quoted += name;
      text.remove_prefix(1);
      continue;
    }
    if (IsTerminalControl(c)) {
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
      quoted += name;
    } else {
      quoted += text.substr(0, length);
    }
    text.remove_prefix(length);
  }
  return quoted;
}
