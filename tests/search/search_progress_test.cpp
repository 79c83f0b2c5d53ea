// The progress figure: the rounding of the percentage and its four characters.
#include "search/search_progress.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct ProgressCase {
  unsigned n, first, last;
  const char* shown;
};

std::ostream& operator<<(std::ostream& out, const ProgressCase& c) {
  return out << c.n << " in " << c.first << ".." << c.last;
}

class ProgressFigure : public testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressFigure, IsRoundedAndRightAligned) {
  const ProgressCase& c = GetParam();
  EXPECT_EQ(ToStdString(ProgressText(ProgressPercent(c.n, c.first, c.last))), c.shown)
      << c.n << " in " << c.first << ".." << c.last;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressFigure,
    testing::Values(ProgressCase{80, 1, 623, " 13%"}, ProgressCase{80, 80, 623, "  0%"},
                    // 1/8 and 3/8 of the way: halves go up.
                    ProgressCase{2, 1, 8, " 13%"}, ProgressCase{4, 1, 8, " 38%"},
                    // 49.69 and 34.74 go to the nearest whole number.
                    ProgressCase{160, 1, 320, " 50%"}, ProgressCase{400, 80, 1000, " 35%"},
                    // The last line of a long range rounds up to 100.
                    ProgressCase{16800, 1, 16800, "100%"},
                    // A Repeat scanning lines in front of the range, also an
                    // empty one, shows 0 instead of a negative figure.
                    ProgressCase{80, 200, 300, "  0%"}, ProgressCase{80, 200, 100, "  0%"}));

}  // namespace
