// Glyph tables built once per terminal from the code page 437 table.
#include "console/glyph_table.h"

#include "common/cp437.h"
#include "common/utf8.h"

namespace {

Glyph Utf8Glyph(char32_t c) {
  Glyph g;
  const std::string bytes = EncodeUtf8(c);
  for (char b : bytes) g.bytes[g.length++] = b;
  return g;
}

// One printable ASCII character per code page byte: what each glyph looks
// most like (letters without accents, boxes as + - | =, blocks as #).
constexpr std::string_view kAsciiStandIns =
    " oo****.#o#mfdd*"  // 00 smileys, suits, bullets, gender signs, notes, sun
    "><|!PS_|^v><L-^v"  // 10 pointers, arrows, pilcrow, section sign
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAA"   // 80
    "EaAooouuyOUcLYPf"   // 90
    "aiounNao?--24!<>"   // A0
    "###|++++++|+++++"   // B0
    "++++-++++++++=++"   // C0
    "+++++++++++#####"   // D0
    "aBGpSsutFTOd8pen"   // E0
    "=+><()/~o..vn2# ";  // F0
static_assert(kAsciiStandIns.size() == 256);

// The line-drawing character (VT100 names) for the code page's box, block
// and symbol characters; double lines become single ones.
struct LineDrawing {
  uint8_t cp437;
  char vt100;
};
constexpr LineDrawing kLineDrawing[] = {
    {0xDA, 'l'}, {0xC9, 'l'}, {0xD5, 'l'}, {0xD6, 'l'}, {0xBF, 'k'}, {0xBB, 'k'}, {0xB8, 'k'},
    {0xB7, 'k'}, {0xC0, 'm'}, {0xC8, 'm'}, {0xD4, 'm'}, {0xD3, 'm'}, {0xD9, 'j'}, {0xBC, 'j'},
    {0xBE, 'j'}, {0xBD, 'j'}, {0xC4, 'q'}, {0xCD, 'q'}, {0xB3, 'x'}, {0xBA, 'x'}, {0xC3, 't'},
    {0xCC, 't'}, {0xC6, 't'}, {0xC7, 't'}, {0xB4, 'u'}, {0xB9, 'u'}, {0xB5, 'u'}, {0xB6, 'u'},
    {0xC1, 'v'}, {0xCA, 'v'}, {0xCF, 'v'}, {0xD0, 'v'}, {0xC2, 'w'}, {0xCB, 'w'}, {0xD1, 'w'},
    {0xD2, 'w'}, {0xC5, 'n'}, {0xCE, 'n'}, {0xD8, 'n'}, {0xD7, 'n'}, {0xB0, 'h'}, {0xB1, 'a'},
    {0xB2, 'a'}, {0xDB, '0'}, {0xF8, 'f'}, {0xF1, 'g'}, {0xF3, 'y'}, {0xF2, 'z'}, {0xE3, '{'},
    {0x9C, '}'}, {0x07, '~'}, {0xF9, '~'}, {0xFA, '~'}, {0x04, '`'}, {0x1B, ','}, {0x1A, '+'},
    {0x19, '.'}, {0x18, '-'},
};

// The terminal's character for a VT100 line-drawing name, or 0.
char MapLineDrawing(std::string_view map, char vt100) {
  for (size_t i = 0; i + 1 < map.size(); i += 2) {
    auto shown = static_cast<uint8_t>(map[i + 1]);
    if (map[i] == vt100 && shown > 0x20 && shown < 0x7F) return map[i + 1];
  }
  return 0;
}

}  // namespace

GlyphTable Utf8Glyphs(const BookGlyphs& book) {
  GlyphTable table;
  for (unsigned b = 0; b < 256; ++b) {
    table[b] = Utf8Glyph(ShownCharacter(book, static_cast<uint8_t>(b)));
  }
  return table;
}

GlyphTable AsciiGlyphs(std::string_view lineDrawingMap, const BookGlyphs& book) {
  GlyphTable table;
  for (unsigned b = 0; b < 256; ++b) {
    table[b].bytes[0] = kAsciiStandIns[b];
    table[b].length = 1;
  }
  for (const LineDrawing& entry : kLineDrawing) {
    if (char shown = MapLineDrawing(lineDrawingMap, entry.vt100)) {
      table[entry.cp437].bytes[0] = shown;
      table[entry.cp437].lineDrawing = true;
    }
  }
  for (unsigned b = 0; b < 256; ++b) {
    if (book[b].character == 0) continue;
    table[b] = Glyph{};
    table[b].bytes[0] = book[b].standIn;
    table[b].length = 1;
  }
  return table;
}
