// Turning an image back into source text: the settings as directives, an
// @section before the first line of each section, and every line written so
// that binding the result stores exactly the same bytes again.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "manuscript/manuscript_image.h"

// The source of a valid image (ValidateImage finds nothing wrong with it).
std::string ExtractSource(const ManuscriptImage& image);

// One line's or one directive's bytes in the source form: inline codes for
// the attribute codes and "~", {{ for "{", {xHH} for a byte no character
// stands for, UTF-8 for the rest. A text line beginning with "@" gets "@@".
std::string SourceTextOf(std::span<const uint8_t> bytes, bool textLine);
