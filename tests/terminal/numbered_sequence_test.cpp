// Numbered sequences: formed as terminfo forms them, except that ECMA-48's
// default of 1 is left out, and only for sequences of that form.
#include "console/terminal/numbered_sequence.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberedSequence, TheDefaultOneIsLeftOutOfEcmaFormsOnly) {
  const struct {
    const char* capability;
    unsigned n;
    const char* formed;
  } cases[] = {
      {"\x1b[%p1%dC", 1, "\x1b[C"},      {"\x1b[%p1%dC", 12, "\x1b[12C"},
      {"\x1b[%p1%dS", 1, "\x1b[S"},      {"\x1b[%i%p1%dG", 0, "\x1b[G"},  // column 1
      {"\x1b[%i%p1%dG", 1, "\x1b[2G"},                                    // column 2
      {"\x1b[%i%p1%dd", 22, "\x1b[23d"}, {"\x1b[%p1%dX", 0, "\x1b[0X"},   // 0 is not the default
      {"\x1b&a%p1%dC", 1, "\x1b&a1C"},                                    // no CSI: kept as formed
      {"\x1b[%p1%d;5H", 1, "\x1b[1;5H"},                                  // two parameters: kept
      {"\x1b[%p1%d q", 1, "\x1b[1 q"},  // an intermediate byte: kept
  };
  for (const auto& c : cases) {
    NumberedSequence sequence(c.capability);
    EXPECT_EQ(sequence(c.n), c.formed) << c.capability << " " << c.n;
    EXPECT_EQ(sequence(c.n), c.formed) << "formed again";
  }
}

TEST(NumberedSequence, AnAbsentCapabilityFormsNothing) {
  NumberedSequence absent("");
  EXPECT_TRUE(absent.empty());
  EXPECT_EQ(absent(3), "");
}

}  // namespace
