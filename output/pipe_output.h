// The reader with its standard output going to a file or a pipe instead of
// a terminal: no screen, just the whole manuscript as plain text, the way the
// page shows it, for grep, less and the like.
#pragma once

#include <string>

#include "common/counted_string.h"
#include "console/glyph_table.h"

// Appends one line of the pipe text: `margin` blanks, then each character of
// `text` (a line expanded without its attribute codes, tabs already blanks)
// as the glyph the screen shows for it, the hidden "~" left out, and a line
// feed.
void AppendShownLine(unsigned margin, const CountedString& text, const GlyphTable& glyphs,
                     std::string& bytes);

// Writes every line of the bound manuscript to `fd` in that form, the glyphs
// in UTF-8 when `utf8`, else as the screen's ASCII stand-ins, and returns the
// exit status: 0 when it was written whole; 1 with a message on `messageFd`
// when the manuscript may not be sent to a file or a write fails (a full
// disk, a file size limit); 1 without a message when the pipe was closed.
int SendManuscriptToStream(int fd, bool utf8, int messageFd = 2);
