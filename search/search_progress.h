// The progress figure of a running search: how far line n stands into the
// range first..last, as a whole percentage, and the four characters that fill
// the space between the parentheses of " Searching (    ) ".
#pragma once

#include <cstdint>

#include "common/counted_string.h"

// The progress step is taken at every 80th line of the manuscript.
inline constexpr unsigned kProgressInterval = 80;

inline bool IsProgressLine(unsigned n) {
  return n % kProgressInterval == 0;
}

// (n - first) / (last - first + 1) * 100, rounded half away from zero. A line
// in front of `first` (a Repeat started before the range it now scans) counts
// as 0, which also keeps an empty range from dividing by zero.
int ProgressPercent(unsigned n, unsigned first, unsigned last);

// The percentage right-aligned in three characters and "%".
CountedString ProgressText(int percent);
