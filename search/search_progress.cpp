// Progress figure arithmetic, kept apart from the screen so that the rounding
// and the alignment can be checked on their own.
#include "search/search_progress.h"

#include <cmath>
#include <cstdio>

int ProgressPercent(unsigned n, unsigned first, unsigned last) {
  if (n < first || last < first) return 0;
  const double quotient = static_cast<double>(n - first) / static_cast<double>(last - first + 1);
  return static_cast<int>(std::round(quotient * 100.0));
}

CountedString ProgressText(int percent) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d%%", percent);
  return Counted(text);
}
