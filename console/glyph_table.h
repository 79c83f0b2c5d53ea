// The bytes that draw each code page 437 character for the user: its UTF-8
// form, or, in a locale that is not UTF-8, a plain ASCII stand-in or the
// terminal's line-drawing character. None of them is a control code. The
// terminal edge draws the grid with them, and the text written down a pipe
// uses the same glyphs. A byte that carries one of the book's own glyphs is
// that character in UTF-8, and its stand-in elsewhere.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/book_glyphs.h"

struct Glyph {
  std::array<char, 4> bytes{};
  uint8_t length = 0;
  bool lineDrawing = false;  // to be sent while the line-drawing set is on
  std::string_view text() const { return {bytes.data(), length}; }
};

using GlyphTable = std::array<Glyph, 256>;

GlyphTable Utf8Glyphs(const BookGlyphs& book = {});

// ASCII stand-ins, with the box and block characters taken from the
// terminal's line-drawing set where its acsc map offers them (an empty map:
// ASCII only).
GlyphTable AsciiGlyphs(std::string_view lineDrawingMap, const BookGlyphs& book = {});
