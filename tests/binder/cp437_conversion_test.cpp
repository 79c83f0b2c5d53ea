// Characters to code page 437 bytes and back, and the UTF-8 reader.
#include "binder/cp437_conversion.h"

#include <gtest/gtest.h>

#include "common/cp437.h"

namespace {

// The bytes the round trip below skips. They must stay the same eight as in the table of refused
// glyphs, or a byte would go untested or fail.
bool IsCodeByte(int b) {
  return b == 3 || b == 4 || b == 5 || b == 6 || b == 9 || b == 13 || b == 16 || b == 17;
}

// Goes from byte to glyph through the table and back through the conversion. Bytes 0 and 255 are
// left out: 255 is the no-break space in code page 437, which a later test expects to become a
// plain space.
TEST(Cp437Conversion, EveryGlyphOfAnOrdinaryByteComesBackAsThatByte) {
  for (int b = 1; b <= 254; ++b) {
    if (IsCodeByte(b)) continue;
    CharacterConversion c = ConvertCharacter(kCp437ToUnicode[static_cast<size_t>(b)]);
    EXPECT_EQ(c.form, CharacterForm::kByte) << "byte " << b;
    EXPECT_EQ(c.bytes, std::string(1, static_cast<char>(b))) << "byte " << b;
  }
}

// Refused glyphs still report their byte, so the form alone tells them from ordinary ones.
TEST(Cp437Conversion, GlyphsOfTheStoredCodesAreRefused) {
  struct Case {
    char32_t glyph;
    uint8_t byte;
  };
  const Case cases[] = {{U'♥', 3}, {U'♦', 4},  {U'♣', 5},  {U'♠', 6},
                        {U'○', 9}, {U'♪', 13}, {U'►', 16}, {U'◄', 17}};
  for (const Case& c : cases) {
    CharacterConversion conversion = ConvertCharacter(c.glyph);
    EXPECT_EQ(conversion.form, CharacterForm::kStoredCode) << c.byte;
    EXPECT_EQ(conversion.bytes, std::string(1, static_cast<char>(c.byte)));
  }
}

// Pins literal pairs, because the round trip takes its glyphs from the table and could pass with a
// wrong entry in it.
TEST(Cp437Conversion, KnownCharactersTakeTheirBytes) {
  struct Case {
    char32_t character;
    uint8_t byte;
  };
  const Case cases[] = {
      {U' ', 32},  {U'A', 65},  {U'~', 126}, {U'☺', 1},   {U'•', 7},   {U'⌂', 127},
      {U'é', 130}, {U'─', 196}, {U'│', 179}, {U'┼', 197}, {U'╔', 201}, {U'█', 219},
      {U'·', 250}, {U'²', 253}, {U'§', 21},  {U'↑', 24},  {U'▼', 31},
  };
  for (const Case& c : cases) {
    CharacterConversion conversion = ConvertCharacter(c.character);
    EXPECT_EQ(conversion.form, CharacterForm::kByte);
    EXPECT_EQ(conversion.bytes, std::string(1, static_cast<char>(c.byte)));
  }
}

// A plain form may be longer than one byte: U+2014 gives two hyphens and U+2026 three dots.
TEST(Cp437Conversion, TypographicCharactersGetPlainForms) {
  struct Case {
    char32_t character;
    const char* plain;
  };
  const Case cases[] = {{0x2018, "'"}, {0x2019, "'"},  {0x201C, "\""},  {0x201D, "\""},
                        {0x2013, "-"}, {0x2014, "--"}, {0x2026, "..."}, {0x00A0, " "}};
  for (const Case& c : cases) {
    CharacterConversion conversion = ConvertCharacter(c.character);
    EXPECT_EQ(conversion.form, CharacterForm::kPlainForm) << CharacterName(c.character);
    EXPECT_EQ(conversion.bytes, c.plain);
  }
}

// Control characters are not taken as the byte of the same number: U+0007 has no form, although
// byte 7 is the glyph of U+2022.
TEST(Cp437Conversion, CharactersOutsideTheCodePageHaveNoForm) {
  for (char32_t c : {char32_t{0x00A9}, char32_t{0x20AC}, char32_t{0x0007}, char32_t{0x007F},
                     char32_t{0x0000}, char32_t{0x1F600}, char32_t{0x03BA}}) {
    EXPECT_EQ(ConvertCharacter(c).form, CharacterForm::kNoForm) << CharacterName(c);
  }
}

// The values sit where the encoded length changes: U+07FF is the last of two bytes, U+0800 the
// first of three, U+10000 the first of four. U+FFFD must be valid as well, being a real character
// when the text holds it.
TEST(Utf8, DecodesWhatItEncodes) {
  for (char32_t c : {char32_t{0x41}, char32_t{0xE9}, char32_t{0x7FF}, char32_t{0x800},
                     char32_t{0x263A}, char32_t{0xFFFD}, char32_t{0x10000}, char32_t{0x10FFFF}}) {
    std::string text = EncodeUtf8(c);
    DecodedCharacter d = DecodeUtf8(text, 0);
    EXPECT_TRUE(d.valid) << CharacterName(c);
    EXPECT_EQ(d.value, c);
    EXPECT_EQ(d.length, text.size());
  }
}

// A refused sequence has length 1 however many bytes it seems to span, so stepping by the length
// skips only the bad lead byte: after C3 in C3 28, the 28 can still be read as a parenthesis.
TEST(Utf8, RefusesMalformedSequences) {
  const char* cases[] = {
      "\x80",              // continuation byte first
      "\xC3",              // cut short
      "\xE2\x94",          // cut short
      "\xC3\x28",          // second byte not a continuation
      "\xC0\xAF",          // overlong "/"
      "\xE0\x80\xAF",      // overlong "/"
      "\xED\xA0\x80",      // surrogate
      "\xF4\x90\x80\x80",  // above U+10FFFF
      "\xFF",
  };
  for (const char* text : cases) {
    DecodedCharacter d = DecodeUtf8(text, 0);
    EXPECT_FALSE(d.valid) << testing::PrintToString(text);
    EXPECT_EQ(d.length, 1u);
  }
}

}  // namespace
