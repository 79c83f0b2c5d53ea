// Progress figure arithmetic, kept apart from the screen so that the rounding
// and the alignment can be checked on their own.
#include "search/search_progress.h"

#include <cmath>

int ProgressPercent(unsigned n, unsigned first, unsigned last) {
  if (n < first || last < first) return 0;
  const double quotient = static_cast<double>(n - first) / static_cast<double>(last - first + 1);
  return static_cast<int>(std::round(quotient * 100.0));
}

CountedString ProgressText(int percent) {
  // The digits from the right, then blanks up to the field width.
  constexpr unsigned kWidth = 3;
  char digits[12];
  unsigned count = 0;
  unsigned value = percent < 0 ? 0 : static_cast<unsigned>(percent);
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  CountedString text;
  for (unsigned i = count; i < kWidth; ++i) AppendChar(text, ' ');
  while (count > 0) AppendChar(text, static_cast<uint8_t>(digits[--count]));
  AppendChar(text, '%');
  return text;
}
