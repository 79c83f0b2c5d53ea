// The substring search of Find and Repeat: a pattern looked for in a line
// with a skip table of 256 one-byte entries. It returns the leftmost
// occurrence, as a plain comparison at every position would; the table only
// shortens the work. Both sides come already upper-cased: the comparison is
// exact.
#pragma once

#include <array>
#include <cstdint>

#include "common/counted_string.h"

// The pattern with its skip table, built once for many lines.
struct PreparedPattern {
  CountedString pattern;
  std::array<uint8_t, 256> skip{};
};

PreparedPattern PreparePattern(const CountedString& pattern);

// 1-based position of the leftmost occurrence of the pattern in the text, 0
// when there is none or either is empty.
[[nodiscard]] uint8_t FindPattern(const PreparedPattern& prepared, const CountedString& text);

// One-off search.
[[nodiscard]] uint8_t FindSubstring(const CountedString& text, const CountedString& pattern);
