// A manuscript line as the output commands send it: the margin in front of
// the expanded text with its attribute codes kept, and the plain-text form of
// that line for files (emphasis marks "<" and ">", no hidden "~", the book's
// own glyphs as their stand-ins, 13 10).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/counted_string.h"

// What a text file holds before its first manuscript line: two empty lines.
inline constexpr std::string_view kTextFileOpening = "\r\n\r\n";

// `margin`, then line n expanded with its attribute codes, cut to 255 characters.
CountedString MarginedLine(const CountedString& margin, uint16_t n);

// Appends the text-file form of a margined line, line end included.
void AppendTextFileLine(const CountedString& line, std::string& bytes);

// The margin of the bound manuscript: leftMargin blanks, at most 80.
CountedString ManuscriptMargin();
