// The bytes of a book's text that are no characters: the attribute codes,
// the tab, the line end and the hidden "~", and how many columns each byte
// takes. Line expansion and the reading of stored lines both go by them.
#pragma once

#include <cstdint>

// Attribute codes inside stored text; their names are their printer meaning.
namespace code {
inline constexpr uint8_t kPlainLineMarker = 1;
inline constexpr uint8_t kUnderlineOn = 3;
inline constexpr uint8_t kUnderlineOff = 4;
inline constexpr uint8_t kBoldOff = 5;
inline constexpr uint8_t kBoldOn = 6;
inline constexpr uint8_t kTab = 9;
inline constexpr uint8_t kEndOfLine = 13;
inline constexpr uint8_t kItalicOn = 16;
inline constexpr uint8_t kItalicOff = 17;
inline constexpr uint8_t kHidden = 126;  // "~": kept in plain text, never shown
}  // namespace code

// A tab takes this many columns on the screen and becomes this many blanks in
// the plain text.
inline constexpr unsigned kTabWidth = 8;

inline bool StartsEmphasis(uint8_t b) {
  return b == code::kUnderlineOn || b == code::kBoldOn || b == code::kItalicOn;
}
inline bool IsAttributeCode(uint8_t b) {
  return StartsEmphasis(b) || b == code::kUnderlineOff || b == code::kBoldOff ||
         b == code::kItalicOff;
}

// Columns a byte of text takes on the screen, as the binder has it before the
// fragment codes pack it: a tab kTabWidth, an attribute code none, "~" none in
// a book that hides its tildes, every other byte one (a code page glyph and a
// book's own glyph alike). The reader measures its stored bytes with it
// (ScreenWidth) and the binder its filling and its wide-line warnings, so that
// both always agree on how wide a line is.
inline unsigned CellWidth(uint8_t b, bool tildesShown) {
  if (b == code::kTab) return kTabWidth;
  if (IsAttributeCode(b) || (b == code::kHidden && !tildesShown)) return 0;
  return 1;
}
