// The reverse code page 437 table is built once from the forward one; the
// typographic replacements are a short fixed list.
#include "binder/cp437_conversion.h"

#include <array>
#include <cstdio>
#include <unordered_map>

#include "common/cp437.h"

namespace {

const std::unordered_map<char32_t, uint8_t>& ReverseTable() {
  static const std::unordered_map<char32_t, uint8_t> table = [] {
    std::unordered_map<char32_t, uint8_t> reverse;
    // Later bytes must not displace earlier ones for a shared glyph, except
    // that the space is byte 32 rather than byte 0.
    for (size_t byte = kCp437ToUnicode.size(); byte-- > 0;) {
      reverse[kCp437ToUnicode[byte]] = static_cast<uint8_t>(byte);
    }
    reverse[U' '] = 32;
    return reverse;
  }();
  return table;
}

struct PlainForm {
  char32_t character;
  const char* plain;
};

// Typographic characters that the code page lacks, and what they become.
constexpr std::array<PlainForm, 20> kPlainForms = {{
    {0x00A0, " "},    // no-break space
    {0x2007, " "},    // figure space
    {0x2009, " "},    // thin space
    {0x202F, " "},    // narrow no-break space
    {0x2010, "-"},    // hyphen
    {0x2011, "-"},    // non-breaking hyphen
    {0x2012, "-"},    // figure dash
    {0x2013, "-"},    // en dash
    {0x2212, "-"},    // minus sign
    {0x2014, "--"},   // em dash
    {0x2015, "--"},   // horizontal bar
    {0x2018, "'"},    // left single quotation mark
    {0x2019, "'"},    // right single quotation mark
    {0x201A, "'"},    // single low-9 quotation mark
    {0x201B, "'"},    // single high-reversed-9 quotation mark
    {0x201C, "\""},   // left double quotation mark
    {0x201D, "\""},   // right double quotation mark
    {0x201E, "\""},   // double low-9 quotation mark
    {0x201F, "\""},   // double high-reversed-9 quotation mark
    {0x2026, "..."},  // horizontal ellipsis
}};

}  // namespace

CharacterConversion ConvertCharacter(char32_t character) {
  for (const PlainForm& p : kPlainForms) {
    if (p.character == character) return {CharacterForm::kPlainForm, p.plain};
  }
  auto found = ReverseTable().find(character);
  if (found == ReverseTable().end()) return {CharacterForm::kNoForm, {}};
  uint8_t byte = found->second;
  // Only the glyph of a code is refused here; a real tab (U+0009) is not in
  // the glyph table and is taken as byte 9 by the caller.
  if (IsStoredCodeByte(byte)) return {CharacterForm::kStoredCode, std::string(1, char(byte))};
  return {CharacterForm::kByte, std::string(1, static_cast<char>(byte))};
}

std::string StoredCodeName(uint8_t byte) {
  switch (byte) {
    case 3:
      return "the underline-on code";
    case 4:
      return "the underline-off code";
    case 5:
      return "the bold-off code";
    case 6:
      return "the bold-on code";
    case 9:
      return "the tab";
    case 13:
      return "the line end";
    case 16:
      return "the italic-on code";
    case 17:
      return "the italic-off code";
    default:
      return "a code";
  }
}

DecodedCharacter DecodeUtf8(std::string_view text, size_t at) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  uint8_t lead = byte(at);
  if (lead < 0x80) return {lead, 1, true};
  size_t length;
  char32_t value, minimum;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return {};
  }
  if (at + length > text.size()) return {};
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return {};
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  bool surrogate = value >= 0xD800 && value <= 0xDFFF;
  if (value < minimum || value > 0x10FFFF || surrogate) return {};
  return {value, length, true};
}

std::string CharacterName(char32_t character) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
  return name;
}
