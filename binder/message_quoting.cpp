/*
 * Makes text fit to show in a terminal: valid ordinary characters are copied unchanged, controls
 * become names and undecodable bytes hex escapes.
 */
#include "binder/message_quoting.h"

#include <cstdio>

#include "binder/cp437_conversion.h"

// Besides the ASCII and C1 controls, this covers line separators and the marks that change text
// direction.
bool IsTerminalControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x206F);
}

std::string QuotedForTerminal(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    DecodedCharacter decoded = DecodeUtf8(text, at);
    if (!decoded.valid) {
      char byte[8];
      // The cast prevents sign extension, so byte 0xFF prints as \xFF.
      std::snprintf(byte, sizeof byte, "\\x%02X", static_cast<unsigned char>(text[at]));
      quoted += byte;
    } else if (IsTerminalControl(decoded.value)) {
      quoted += CharacterName(decoded.value);
    } else {
      quoted.append(text, at, decoded.length);
    }
    at += decoded.length;
  }
  return quoted;
}
