// The substring search of Find and Repeat: a pattern looked for in a line, or
// in a chunk of lines, with a skip table of 256 one-byte entries. It returns the leftmost
// occurrence, as a plain comparison at every position would; the table only
// shortens the work. Both sides come already upper-cased: the comparison is
// exact.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/counted_string.h"

// a to z map to A to Z, every other byte to itself (as UpperCaseString does).
using ByteFold = std::array<uint8_t, 256>;
const ByteFold& UpperCaseFold();

// The pattern with its skip table, built once for many lines.
struct PreparedPattern {
  CountedString pattern;
  std::array<uint8_t, 256> skip{};
};

PreparedPattern PreparePattern(const CountedString& pattern);

inline constexpr size_t kNoMatch = SIZE_MAX;

// 0-based index of the leftmost occurrence of the pattern in the text
// (`length` bytes of any number), kNoMatch when there is none or either is
// empty.
size_t FindPatternIndex(const PreparedPattern& prepared, const uint8_t* text, size_t length);

// A text cut into four consecutive parts, part j being text[bounds[j] ..
// bounds[j + 1]) (a part may be empty).
inline constexpr unsigned kParts = 4;
using PartBounds = std::array<size_t, kParts + 1>;

// The parts are searched side by side: their windows move in turn, so the
// table look-ups of one part need not wait for those of another. Returns the
// leftmost occurrence in the first part that has one, as an index into the
// text: the leftmost occurrence in the whole text whenever no occurrence runs
// across a bound.
size_t FindPatternInParts(const PreparedPattern& prepared, const uint8_t* text,
                          const PartBounds& bounds);

// 1-based position of the leftmost occurrence of the pattern in the text
// (`length` bytes, at most 255), 0 when there is none or either is empty.
uint8_t FindPattern(const PreparedPattern& prepared, const uint8_t* text, unsigned length);

// One-off search.
uint8_t FindSubstring(const CountedString& text, const CountedString& pattern);
