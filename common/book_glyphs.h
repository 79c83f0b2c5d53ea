// A book's own glyphs: byte values that a book's text does not otherwise use,
// each standing for one character beyond code page 437 that is one column
// wide (a letter such as "ń", a symbol such as "✔"). Where text is shown as
// UTF-8 (a UTF-8 terminal, the plain text of a pipe in a UTF-8 locale) such a
// byte is that character; everywhere else (another terminal, a T file, the
// printer) it is its stand-in, and the pipe in another locale may give its
// longer plain form. The stored text stays code page 437 bytes; the table
// travels beside the image in the bound slot.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/cp437.h"

// The mark that stands in for a character with no one-character plain form,
// in the text of a book and wherever a book's own glyph cannot be shown.
inline constexpr char kStandInMark = '?';

// The longest plain form a book's own glyph keeps for the pipe.
inline constexpr size_t kLongFormCapacity = 8;

struct BookGlyph {
  char32_t character = 0;  // 0: the byte shows its code page 437 glyph
  char standIn = 0;        // printable ASCII: one column, like the character
  std::array<char, kLongFormCapacity> longForm{};  // printable ASCII, NUL-padded
  std::string_view LongForm() const {
    size_t n = 0;
    while (n < longForm.size() && longForm[n] != '\0') ++n;
    return {longForm.data(), n};
  }
  bool operator==(const BookGlyph&) const = default;
};

using BookGlyphs = std::array<BookGlyph, 256>;

// The character byte `b` shows in a book: its own glyph, else code page 437's.
inline char32_t ShownCharacter(const BookGlyphs& book, uint8_t b) {
  return book[b].character != 0 ? book[b].character : kCp437ToUnicode[b];
}

// The bytes that may carry a book's own glyph: not a code of stored text
// (the attribute codes, the tab, the line end), not printable ASCII (typed
// keys, fragments, file names and printer commands are ASCII), not byte 0,
// and not one of the glyphs the reader draws its own screens with (the
// frames' lines and corners, the arrows and the section sign of the status
// lines).
inline constexpr bool CanCarryBookGlyph(uint8_t byte) {
  if (IsStoredCodeByte(byte)) return false;
  switch (byte) {
    case 0:
    case 21:  // the section sign
    case 24:  // the arrows
    case 25:
    case 0xB3:  // frames: single, double and mixed lines and corners
    case 0xB7:
    case 0xB8:
    case 0xBA:
    case 0xBB:
    case 0xBC:
    case 0xBD:
    case 0xBE:
    case 0xBF:
    case 0xC0:
    case 0xC4:
    case 0xC8:
    case 0xC9:
    case 0xCD:
    case 0xD3:
    case 0xD4:
    case 0xD5:
    case 0xD6:
    case 0xD9:
    case 0xDA:
      return false;
    default:
      return byte < 0x20 || byte >= 0x7F;
  }
}

inline constexpr size_t CountBookGlyphBytes() {
  size_t n = 0;
  for (unsigned b = 0; b < 256; ++b) n += CanCarryBookGlyph(static_cast<uint8_t>(b));
  return n;
}

// How many bytes can carry a book's own glyph at all.
inline constexpr size_t kBookGlyphCapacity = CountBookGlyphBytes();
