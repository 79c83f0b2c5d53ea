// Turning an image back into source text: the settings as directives, an
// @section before the first line of each section, and every line written so
// that binding the result stores exactly the same bytes again.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "manuscript/fragment_table.h"
#include "manuscript/manuscript_image.h"

// Empty when the source of `image`, whose text was written with fragment
// table `table`, can be written and bound again to the same image: the image
// and the table pass the reader's start-up check, its lines fit the text
// block once, and every setting, count and text lies within what a source
// can give. Otherwise names the field and its value.
std::string CheckExtractable(const ManuscriptImage& image,
                             const FragmentTable& table = kFragmentTable);

// The source of an image that CheckExtractable accepts with the same table,
// with the book's properties: "@tildes shown" for a book that shows its
// tildes, and the characters its own glyphs stand for.
std::string ExtractSource(const ManuscriptImage& image, const FragmentTable& table = kFragmentTable,
                          const BookProperties& book = {});

// One line's or one directive's bytes in the source form: inline codes for
// the attribute codes and a hidden "~", {{ for "{", {xHH} for a byte no
// character stands for, UTF-8 for the rest (a byte of the book's own glyphs
// as its character). A text line beginning with "@" gets "@@".
std::string SourceTextOf(std::span<const uint8_t> bytes, bool textLine,
                         const BookProperties& book = {});
