// The reader with its standard output going to a file or a pipe instead of
// a terminal: no screen, just the whole manuscript as plain text, the way the
// page shows it, for grep, less and the like.
#pragma once

#include <array>
#include <string>

#include "common/book_glyphs.h"
#include "common/counted_string.h"

// What each byte of an expanded line becomes in the pipe text.
using PipeGlyphs = std::array<std::string, 256>;

// In a UTF-8 locale: the glyphs the screen shows, the book's own glyphs
// included. In any other: the screen's ASCII stand-ins, except that a pipe
// has no columns to keep, so the glyphs with a longer plain form give it
// ("1/2", "->", "ss") and the book's own glyphs give theirs ("(C)").
PipeGlyphs PipeGlyphsFor(bool utf8, const BookGlyphs& book = {});

// Appends one line of the pipe text: `margin` blanks, then each character of
// `text` (a line expanded without its attribute codes, tabs already blanks)
// as `glyphs` gives it, a hidden "~" left out, and a line feed.
void AppendShownLine(unsigned margin, const CountedString& text, const PipeGlyphs& glyphs,
                     std::string& bytes);

// Writes every line of the bound manuscript to `fd` in that form, the glyphs
// in UTF-8 when `utf8`, else in plain ASCII, and returns the
// exit status: 0 when it was written whole; 1 with a message on `messageFd`
// when the manuscript may not be sent to a file or a write fails (a full
// disk, a file size limit); 1 without a message when the pipe was closed.
[[nodiscard]] int SendManuscriptToStream(int fd, bool utf8, int messageFd = 2);
