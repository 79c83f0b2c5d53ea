// Decodes UTF-8 just far enough to tell the characters that act on a
// terminal from those that only show.
#include "console/terminal/message_text.h"

#include <cstdint>
#include <cstdio>

namespace {

// C0, DEL and C1; the marks and embeddings, overrides and isolates that set
// the direction of what follows.
bool ActsOnTerminal(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The length of the UTF-8 sequence at the start of `text` and its code
// point, or 0 when it is not a well-formed one (overlong forms, surrogates
// and values past U+10FFFF included).
size_t DecodeOne(std::string_view text, char32_t& c) {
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

}  // namespace

std::string ShownInMessage(std::string_view text) {
  std::string shown;
  char name[16];
  while (!text.empty()) {
    char32_t c = 0;
    const size_t length = DecodeOne(text, c);
    if (length == 0) {
      std::snprintf(name, sizeof name, "\\x%02X",
                    static_cast<unsigned>(static_cast<uint8_t>(text[0])));
      shown += name;
      text.remove_prefix(1);
      continue;
    }
    if (ActsOnTerminal(c)) {
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
      shown += name;
    } else {
      shown += text.substr(0, length);
    }
    text.remove_prefix(length);
  }
  return shown;
}
