// The substring search of Find and Repeat: a pattern looked for in one line
// with a skip table of 256 one-byte entries. It returns the leftmost
// occurrence, as a plain comparison at every position would; the table only
// shortens the work. The line may be folded on the fly, so that upper-casing
// the line and searching it is one pass.
#pragma once

#include <array>
#include <cstdint>

#include "common/counted_string.h"

// A byte-to-byte mapping applied to the text before comparing.
using ByteFold = std::array<uint8_t, 256>;

// Every byte maps to itself.
const ByteFold& IdentityFold();
// a to z map to A to Z, every other byte to itself (as UpperCaseString does).
const ByteFold& UpperCaseFold();

// The pattern with its skip table, built once for many lines.
struct PreparedPattern {
  CountedString pattern;
  std::array<uint8_t, 256> skip{};
};

PreparedPattern PreparePattern(const CountedString& pattern);

// 1-based position of the leftmost occurrence of the pattern in the folded
// text, 0 when there is none (also when the pattern or the text is empty).
uint8_t FindPattern(const PreparedPattern& prepared, const CountedString& text,
                    const ByteFold& fold = IdentityFold());

// One-off search without folding.
uint8_t FindSubstring(const CountedString& text, const CountedString& pattern);
