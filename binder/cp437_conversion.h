// Conversion between Unicode characters and the bytes of code page 437, the
// manuscript's character set: the reverse of the screen's glyph table, the
// plain forms given to common typographic characters the code page lacks, and
// UTF-8 decoding and encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/utf8.h"

enum class CharacterForm {
  kByte,        // the character is one byte of the code page
  kPlainForm,   // a typographic character replaced by its plain form
  kStoredCode,  // the glyph of a byte that stored text uses as a code
  kNoForm,      // the code page has no form for it
};

struct CharacterConversion {
  CharacterForm form = CharacterForm::kNoForm;
  std::string bytes;  // the code page bytes (one, or a plain form's several)
};

// What the character becomes in a manuscript. A space is byte 32 (byte 0
// shows as a blank too but is never chosen); a no-break space becomes a
// plain space.
CharacterConversion ConvertCharacter(char32_t character);

// The name stored text gives the byte whose glyph is refused: "the underline
// on code" and the like. Only for the bytes that ConvertCharacter refuses.
std::string StoredCodeName(uint8_t byte);

struct DecodedCharacter {
  char32_t value = 0;
  size_t length = 1;  // bytes taken from the text
  bool valid = false;
};

// The character that starts at `at` in UTF-8 text. An invalid or truncated
// sequence, an overlong form or a surrogate gives valid false and length 1.
DecodedCharacter DecodeUtf8(std::string_view text, size_t at);

// U+XXXX, the usual way of naming a character in a message.
std::string CharacterName(char32_t character);
