// Reading a source file: one manuscript line per source line, directive lines
// starting with "@", inline codes in braces. Every limit of the image format
// that a single line or directive can break is checked here; the size of the
// stored text is checked when the image is written.
#pragma once

#include <string_view>

#include "binder/bound_source.h"
#include "binder/diagnostics.h"

inline constexpr unsigned kMaxSections = 56;  // each with its menu title
inline constexpr unsigned kMaxExpandedLength = 255;

// The manuscript in `text` (UTF-8, lines ending in LF or CR LF). Faults go to
// `diagnostics`; the result is only meant to be written when none is an error.
BoundSource ParseSource(std::string_view text, Diagnostics& diagnostics);

// Cuts `bytes` so that the line's plain text (a tab counting 8, every other
// byte 1) holds at most 255 characters; returns the expanded length before
// the cut.
size_t CutToExpandedLimit(std::vector<uint8_t>& bytes);
