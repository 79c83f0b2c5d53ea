// Messages about a source: only those shown are kept, whatever their number
// and order, and those not shown are still counted.
#include "binder/diagnostics.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Diagnostics, TheFirstInSourceOrderAreShownAndTheRestCounted) {
  Diagnostics d;
  // They arrive last line first, with a whole-text one and a warning among
  // them, and many at one place, which keep the order they came in.
  d.Error({9000, 1}, "too many lines", true);
  for (unsigned line = 5000; line >= 3; --line) {
    d.Error({line, 1}, "fault at " + std::to_string(line));
    if (line == 4000) d.Warning({4000, 2}, "a warning");
  }
  for (unsigned k = 0; k < 150; ++k) d.Error({2, 7}, "same place " + std::to_string(k));
  EXPECT_LE(d.items.size(), 2 * Diagnostics::kShown + 1);
  EXPECT_TRUE(d.HasErrors());
  EXPECT_EQ(d.WarningCount(), 1u);

  std::string expected;
  for (unsigned k = 0; k < 100; ++k) expected += "f:2:7: same place " + std::to_string(k) + "\n";
  // 50 more at line 2, 4,998 lines of faults and the warning.
  expected += "f: 5049 more messages not shown\nf:9000:1: too many lines\n";
  EXPECT_EQ(FormatDiagnostics("f", d), expected);
}

TEST(Diagnostics, InSourceOrderTheFirstHundredAreKept) {
  Diagnostics d;
  std::string expected;
  for (unsigned line = 1; line <= 1000; ++line) {
    d.Error({line, 3}, "fault");
    if (line <= 100) expected += "f:" + std::to_string(line) + ":3: fault\n";
  }
  // A late one placed before some of those shown still takes its place.
  d.Warning({50, 1}, "late");
  EXPECT_LE(d.items.size(), 2 * Diagnostics::kShown);
  std::string shown = FormatDiagnostics("f", d);
  EXPECT_NE(shown.find("f:49:3: fault\nf:50:1: warning: late\nf:50:3: fault\n"), std::string::npos);
  EXPECT_EQ(shown.find("f:100:3:"), std::string::npos);
  EXPECT_NE(shown.find("f:99:3: fault\nf: 901 more messages not shown\n"), std::string::npos);
}

TEST(Diagnostics, AFewAreAllShown) {
  Diagnostics d;
  d.Warning({3, 1}, "third");
  d.Error({1, 4}, "first");
  EXPECT_EQ(FormatDiagnostics("f", d), "f:1:4: first\nf:3:1: warning: third\n");
  EXPECT_EQ(d.notKept, 0u);
}

}  // namespace
