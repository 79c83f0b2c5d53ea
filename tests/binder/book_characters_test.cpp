// Characters beyond code page 437: which travel as the book's own glyphs and
// on which bytes, the stand-ins of the others with one warning each, the
// composed form, and extraction giving the characters back.
#include "binder/book_characters.h"

#include <gtest/gtest.h>

#include <string>

#include "binder/book_source.h"
#include "binder/image_writer.h"
#include "binder/source_extractor.h"
#include "binder/source_text.h"
#include "common/utf8.h"
#include "tests/binder/binder_fixture.h"

namespace {

struct Read {
  BoundSource source;
  Diagnostics diagnostics;
  std::string messages;
};

Read ReadAs(const std::string& text, SourceKind kind, SourceOptions options = {}) {
  Read r;
  r.source = ReadBookSource(text, kind, options, r.diagnostics);
  r.messages = FormatDiagnostics("src", r.diagnostics);
  return r;
}

// The byte a character travels as in the read book, or 0.
uint8_t ByteOf(const BoundSource& source, char32_t c) {
  for (unsigned b = 0; b < 256; ++b) {
    if (source.glyphs[b].character == c) return static_cast<uint8_t>(b);
  }
  return 0;
}

std::string LineText(const BoundSource& source, size_t n) {
  return {source.lines[n].bytes.begin(), source.lines[n].bytes.end()};
}

TEST(BookCharacters, OneColumnCharactersTravelOnFreeBytesTheLowOnesFirst) {
  Read r = ReadAs("ń ő ş © ✔ Ш\n", SourceKind::kNative);
  EXPECT_FALSE(r.diagnostics.HasErrors()) << r.messages;
  // In rising code point order: © U+00A9, ń U+0144, ő U+0151, ş U+015F, Ш, ✔.
  EXPECT_EQ(ByteOf(r.source, U'©'), 1);
  EXPECT_EQ(ByteOf(r.source, U'ń'), 2);
  EXPECT_EQ(ByteOf(r.source, U'ő'), 7);
  EXPECT_EQ(ByteOf(r.source, U'ş'), 8);
  EXPECT_EQ(ByteOf(r.source, U'Ш'), 10);
  EXPECT_EQ(ByteOf(r.source, U'✔'), 11);
  EXPECT_EQ(LineText(r.source, 0), "\x02 \x07 \x08 \x01 \x0B \x0A");
  EXPECT_EQ(r.source.glyphs[2].standIn, 'n');
  EXPECT_EQ(r.source.glyphs[1].standIn, kStandInMark);  // "(C)" is three
  EXPECT_EQ(r.source.glyphs[1].LongForm(), "(C)");
  EXPECT_EQ(r.source.counts.ownGlyphs, 6u);
  EXPECT_EQ(r.source.counts.freeBytes, kBookGlyphCapacity - 6);
}

TEST(BookCharacters, ABytesTheBookUsesIsNeverGiven) {
  // ☺ is byte 1 and ☻ byte 2: the first free byte is 7.
  Read r = ReadAs("☺☻ ń\n", SourceKind::kNative);
  EXPECT_EQ(ByteOf(r.source, U'ń'), 7);
}

TEST(BookCharacters, WhatCannotTravelHasAStandInAndOneWarningWithItsFirstPlace) {
  const struct {
    const char* what;
    std::string text;
    std::string line;
    std::string message;
  } cases[] = {
      {"an emoji, twice", "a 😬 b 😬\n", "a ? b ?",
       "src:1:3: warning: \"😬\" (U+1F62C) has no form in code page 437 and is two columns wide; "
       "it is stored as \"?\" (2 times)"},
      {"a CJK character", "x中\n", "x?", "src:1:2: warning: \"中\" (U+4E2D)"},
      {"a variation selector", "⚠\xEF\xB8\x8F!\n", "\x01!",
       "src:1:2: warning: U+FE0F has no form in code page 437 and takes no column; it is left "
       "out (once)"},
      {"a form feed", "a\fb\n", "ab",
       "src:1:2: warning: U+000C has no form in code page 437 and takes no column; it is left out "
       "(once)"},
      {"a bidi control",
       "a\xE2\x80\xAE"
       "b\n",
       "ab", "src:1:2: warning: U+202E has no form"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Read r = ReadAs(c.text, SourceKind::kNative);
    EXPECT_FALSE(r.diagnostics.HasErrors()) << r.messages;
    EXPECT_EQ(LineText(r.source, 0), c.line);
    EXPECT_NE(r.messages.find(c.message), std::string::npos) << r.messages;
    EXPECT_EQ(r.source.counts.standIns, 1u);
  }
}

TEST(BookCharacters, WhenTheBytesRunOutTheLastCharactersGetStandIns) {
  std::string text;
  for (char32_t c = 0x0100; c < 0x0100 + kBookGlyphCapacity + 3; ++c) text += EncodeUtf8(c);
  Read r = ReadAs(text + "\n", SourceKind::kNative);
  EXPECT_FALSE(r.diagnostics.HasErrors());
  EXPECT_EQ(r.source.counts.ownGlyphs, kBookGlyphCapacity);
  EXPECT_EQ(r.source.counts.standIns, 3u);
  EXPECT_EQ(r.source.counts.freeBytes, 0u);
  // The last three are stored as their plain stand-ins (Ƃ is "B").
  EXPECT_EQ(LineText(r.source, 0).substr(kBookGlyphCapacity), "BBb");
  Read few = ReadAs("☺☻ Ш\n" + text.substr(0, 2) + "\n", SourceKind::kNative);
  EXPECT_EQ(few.messages.find("finds no free byte"), std::string::npos);
}

TEST(BookCharacters, TheComposedFormIsUsed) {
  // e and a combining acute accent are é, byte 130 of the code page; n with
  // one is ń; q with one composes with nothing and the accent is left out.
  Read r = ReadAs("e\xCC\x81 n\xCC\x81 q\xCC\x81\n", SourceKind::kNative);
  EXPECT_EQ(LineText(r.source, 0), "\x82 \x01 q");
  EXPECT_EQ(r.source.glyphs[1].character, U'ń');
  EXPECT_NE(r.messages.find("U+0301 has no form in code page 437 and takes no column"),
            std::string::npos)
      << r.messages;
}

TEST(BookCharacters, TransliterateStaysTheAuthorsChoice) {
  SourceOptions options;
  options.transliterate = true;
  Read r = ReadAs("© ń ✔\n", SourceKind::kNative, options);
  EXPECT_EQ(LineText(r.source, 0), "(C) n \x01");  // ✔ has no plain form
  EXPECT_EQ(r.source.glyphs[1].character, U'✔');
}

TEST(BookCharacters, MarkdownAndItsTitlesCarryThem) {
  Read r = ReadAs("# Łódź\n\nŁ and ✔\n", SourceKind::kMarkdown);
  EXPECT_FALSE(r.diagnostics.HasErrors()) << r.messages;
  const uint8_t l = ByteOf(r.source, U'Ł');
  ASSERT_NE(l, 0);
  EXPECT_EQ(r.source.title[0], static_cast<char>(l));
  EXPECT_TRUE(r.source.tildesShown);
}

// Extracting gives the characters back, and binding the extract gives the
// same glyph table and the same bytes.
TEST(BookCharacters, ExtractAndBindAgainGiveTheSameBook) {
  Read first = ReadAs("# Zażółć\n\nЪ ✔ ~/src ⚠ ő\n\n    cd ~ && ls ~/x\n", SourceKind::kMarkdown);
  BindStatistics statistics;
  auto image = std::make_unique<ManuscriptImage>();
  ASSERT_TRUE(WriteImage(first.source, *image, statistics, first.diagnostics));
  const BookProperties book{first.source.tildesShown, first.source.glyphs};
  const std::string extracted = ExtractSource(*image, kFragmentTable, book);
  EXPECT_NE(extracted.find("Ъ ✔ ~/src ⚠ ő"), std::string::npos) << extracted;
  EXPECT_NE(extracted.find("@tildes shown\n"), std::string::npos);
  Read again = ReadAs(extracted, SourceKind::kNative);
  EXPECT_FALSE(again.diagnostics.HasErrors()) << again.messages;
  EXPECT_TRUE(again.source.glyphs == first.source.glyphs);
  EXPECT_TRUE(again.source.tildesShown);
  auto image2 = std::make_unique<ManuscriptImage>();
  ASSERT_TRUE(WriteImage(again.source, *image2, statistics, again.diagnostics));
  EXPECT_TRUE(image2->bytes == image->bytes);
}

TEST(BookCharacters, ACommandLineSettingHasNoBookToTravelIn) {
  Diagnostics diagnostics;
  ConvertSourceText("ń", 1, 1, TextKind::kArgument, diagnostics);
  EXPECT_TRUE(diagnostics.HasErrors());
}

}  // namespace
