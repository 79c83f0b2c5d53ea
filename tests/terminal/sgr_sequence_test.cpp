// Joining SGRs: the parameters of adjacent SGRs go into one, in order, the
// reset written out; anything that is no SGR stays as it is.
#include "console/terminal/sgr_sequence.h"

#include <gtest/gtest.h>

#include <string>

#include "harness/vterm_screen.h"

namespace {

TEST(SgrSequence, AdjacentSgrsJoinAndEverythingElseStays) {
  const struct {
    const char* sequence;
    const char* piece;
    const char* joined;
  } cases[] = {
      {"", "\x1b[1m", "\x1b[1m"},
      {"\x1b[m", "\x1b[37m", "\x1b[0;37m"},
      {"\x1b(B\x1b[m", "\x1b[44m", "\x1b(B\x1b[0;44m"},
      {"\x1b[0;97m", "\x1b[44m", "\x1b[0;97;44m"},
      {"\x1b[38;5;200m", "\x1b[48;2;1;2;3m", "\x1b[38;5;200;48;2;1;2;3m"},
      {"\x1b[1m", "\x1b(0", "\x1b[1m\x1b(0"},
      {"\x1b(0", "\x1b[1m", "\x1b(0\x1b[1m"},
      {"\x1b[5;7H", "\x1b[31m", "\x1b[5;7H\x1b[31m"},
      {"\x1b[?25l", "\x1b[31m", "\x1b[?25l\x1b[31m"},
      {"\x1b[31m", "\x1b[?5m", "\x1b[31m\x1b[?5m"},
  };
  for (const auto& c : cases) {
    std::string sequence = c.sequence;
    AppendJoiningSgr(sequence, c.piece);
    EXPECT_EQ(sequence, c.joined) << c.sequence << " + " << c.piece;
  }
}

// The joined form leaves the terminal in the pen the separate ones do.
TEST(SgrSequence, TheJoinedFormSetsTheSamePen) {
  const char* const pieces[][4] = {
      {"\x1b[1m", "\x1b[4m", "\x1b[m", "\x1b[34m"},
      {"\x1b[95m", "\x1b[m", "\x1b[5m", "\x1b[101m"},
      {"\x1b[7m", "\x1b[38;5;33m", "\x1b[m", "\x1b[m"},
  };
  for (const auto& group : pieces) {
    std::string separate = "\x1b[41m", joined = "\x1b[41m";
    for (const char* piece : group) {
      separate += piece;
      AppendJoiningSgr(joined, piece);
    }
    VtermScreen one(1, 4), other(1, 4);
    one.Feed(separate + "x");
    other.Feed(joined + "x");
    ScreenCell a = one.Cell(1, 1), b = other.Cell(1, 1);
    EXPECT_EQ(a.foreground, b.foreground) << joined;
    EXPECT_EQ(a.background, b.background) << joined;
    EXPECT_EQ(a.bold, b.bold) << joined;
    EXPECT_EQ(a.underline, b.underline) << joined;
    EXPECT_EQ(a.blink, b.blink) << joined;
    EXPECT_EQ(a.reverse, b.reverse) << joined;
  }
}

}  // namespace
