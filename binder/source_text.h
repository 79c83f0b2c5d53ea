// The text of a source line or directive as manuscript bytes: UTF-8 turned
// into code page 437, inline codes (native text only) ({b}, {/i}, {x1F}, {{ ...) turned into the
// bytes they stand for. Each byte remembers the source column it came from,
// so that a limit found later can still be reported at its place.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "binder/diagnostics.h"

struct BookCharacters;
struct CharacterCounts;

struct ConvertedText {
  std::vector<uint8_t> bytes;
  std::vector<unsigned> columns;  // source column of each byte
  unsigned plainForms = 0;        // typographic characters given plain forms
  unsigned transliterated = 0;    // characters given a transliterated form
};

enum class TextKind {
  kTextLine,  // a manuscript line: a literal "~" gets a warning while tildes are hidden
  kArgument,  // a directive's text (title, heading, ...)
  kMarkdown,  // text of a Markdown source: no inline codes, "~" an ordinary character
};

struct ConversionOptions {
  // A character outside the code page gets its transliterated form, when the
  // C library knows one, instead of travelling as itself.
  bool transliterate = false;
  // Where characters beyond the code page are counted and which bytes they
  // travel as (book_characters.h). Without it such a character is an error:
  // a setting given on the command line has no book to travel in.
  BookCharacters* characters = nullptr;
  // The book shows its tildes (@tildes shown): a literal "~" is no surprise.
  bool tildesShown = false;
};

// Converts `text`, which starts at column `firstColumn` of source line
// `line`, in composed form (a letter followed by combining accents is the
// accented letter). Every fault is reported to `diagnostics`; the bytes then
// still hold a stand-in of the same size, so later size figures stay close
// to the truth.
ConvertedText ConvertSourceText(std::string_view text, unsigned line, unsigned firstColumn,
                                TextKind kind, Diagnostics& diagnostics,
                                const ConversionOptions& options = {});

// Adds the characters `text` replaced or transliterated to the book's counts.
void CountConversions(const ConvertedText& text, CharacterCounts& counts);

// The source column of byte `index`, or the column after the last byte.
unsigned ColumnOf(const ConvertedText& text, size_t index, unsigned endColumn);
