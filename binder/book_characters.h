// The characters of a book beyond code page 437. The first reading of a
// source counts each distinct one and where it first stands, storing every
// one as its stand-in; the bytes the book then leaves unused become its own
// glyphs, one per character that is one column wide, and the second reading
// stores those characters as their bytes. What cannot travel so keeps its
// stand-in, with one warning per character.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "binder/bound_source.h"
#include "binder/diagnostics.h"
#include "common/book_glyphs.h"

struct CharacterUse {
  SourcePlace first;
  unsigned count = 0;
};

struct BookCharacters {
  std::map<char32_t, CharacterUse> uses;  // every character beyond the code page
  std::map<char32_t, uint8_t> bytes;      // those that travel as the book's own glyphs
  unsigned freeBytes = 0;                 // bytes left that could carry more
  // The code page glyphs stored as a byte that a terminal acts on (the
  // escape code, the bell ...), at their first place: a T file holds them.
  std::map<uint8_t, SourcePlace> controlGlyphs;

  // Counts one use of `c` at `place`.
  void Count(char32_t c, SourcePlace place);
  // Notes stored byte `byte` at `place` when a terminal acts on it.
  void NoteStoredByte(uint8_t byte, SourcePlace place);
  // StandInFor(c), worked out once per character (a transliteration is slow).
  const std::string& StandInOf(char32_t c);

 private:
  std::map<char32_t, std::string> standIns_;
};

// True for a character that a terminal shows in exactly one column.
bool IsOneColumnCharacter(char32_t c);

// How many bytes of combining marks follow at `at` in UTF-8 text.
size_t CombiningMarksAfter(std::string_view text, size_t at);

// The composed (NFC) form of a character followed by combining marks, when
// it is one character; else 0.
char32_t ComposedCharacter(std::string_view cluster);

// The bytes of stored text that stand in for `c`: its transliteration where
// that is one printable ASCII character, nothing for a character that takes
// no column (a zero-width space, a variation selector, a mark that composes
// with nothing) and for a form feed, else kStandInMark.
std::string StandInFor(char32_t c);

// The glyph entry for `c`: the character, the stand-in (never empty: a
// character that qualifies takes a column) and the plain form for a pipe,
// the transliteration where it fits, else the stand-in.
BookGlyph GlyphFor(char32_t c);

// Chooses the book's own glyphs: for each character counted that is one
// column wide, in rising code point order (so that a source extracted from
// the book and bound again gets the same bytes), a byte that may carry a
// glyph and that nothing in `source` uses, the low bytes first. Fills
// `characters.bytes`, `characters.freeBytes` and `glyphs`.
void ChooseBookGlyphs(const BoundSource& source, BookCharacters& characters, BookGlyphs& glyphs);

// One warning per character counted that cannot travel as itself, at its
// first place, saying what the stored text holds instead and how often. (The
// book's own glyphs get none: where one cannot show, its stand-in is what
// binder(1) says, and --check lists them.) For a book that offers T
// (`sendsToFile`), one for each byte a terminal acts on.
void WarnAboutCharacters(const BookCharacters& characters, bool sendsToFile,
                         Diagnostics& diagnostics);

// For --check: the characters of the book's own glyphs, the first
// kListedGlyphs of them, then their plain forms: "ń © (elsewhere n (C))".
inline constexpr unsigned kListedGlyphs = 24;
std::string GlyphList(const BookGlyphs& glyphs);
