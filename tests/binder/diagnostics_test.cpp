// Messages about a source: errors first, and never hidden behind warnings;
// warnings summed up by kind; only those shown are kept, whatever their
// number and order, and those not shown are still counted.
#include "binder/diagnostics.h"

#include <gtest/gtest.h>

#include <string>

#include "common/terminal_quoting.h"

namespace {

TEST(Diagnostics, TheFirstErrorsInSourceOrderAreShownAndTheRestCounted) {
  Diagnostics d;
  // They arrive last line first, with a whole-text one and a warning among
  // them, and many at one place, which keep the order they came in.
  d.Error({9000, 1}, "too many lines", true);
  for (unsigned line = 5000; line >= 3; --line) {
    d.Error({line, 1}, "fault at " + std::to_string(line));
    if (line == 4000) d.Warning({4000, 2}, "a warning");
  }
  for (unsigned k = 0; k < 150; ++k) d.Error({2, 7}, "same place " + std::to_string(k));
  EXPECT_LE(d.items.size(), 2 * Diagnostics::kShown + 2);
  EXPECT_TRUE(d.HasErrors());
  EXPECT_EQ(d.WarningCount(), 1u);

  std::string expected;
  for (unsigned k = 0; k < 100; ++k) expected += "f:2:7: same place " + std::to_string(k) + "\n";
  // 50 more at line 2 and 4,998 lines of faults; the warning after them.
  expected += "f: 5,048 more errors not shown\nf:9000:1: too many lines\n";
  expected += "f:4000:2: warning: a warning\n";
  expected += "binder: 5,149 errors, 1 warning; nothing written\n";
  EXPECT_EQ(FormatDiagnostics("f", d), expected);
}

TEST(Diagnostics, AnErrorAfterManyWarningsIsShownFirst) {
  Diagnostics d;
  for (unsigned line = 1; line <= 202; ++line) {
    d.Warning({line, 1}, "the line is " + std::to_string(80 + line) + " columns wide");
  }
  d.Error({300, 4}, "a real fault");
  EXPECT_LE(d.items.size(), 2 * Diagnostics::kShown);
  std::string shown = FormatDiagnostics("f", d);
  EXPECT_EQ(shown.find("f:300:4: a real fault\n"), 0u) << shown;
  // One kind: its first few, then a line for the rest.
  EXPECT_NE(shown.find("f:3:1: warning: the line is 83 columns wide\n"
                       "f: warning: and 199 more like this, the last at line 202\n"),
            std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("f:4:1:"), std::string::npos);
  EXPECT_NE(shown.find("binder: 1 error, 202 warnings; nothing written\n"), std::string::npos);
}

TEST(Diagnostics, EachKindOfWarningIsShownInSourceOrder) {
  Diagnostics d;
  for (unsigned line = 1; line <= 10; ++line) {
    d.Warning({line, 2}, line % 2 == 0 ? "even" : "odd");
  }
  std::string expected;
  for (unsigned line = 1; line <= 6; ++line) {
    expected +=
        "f:" + std::to_string(line) + ":2: warning: " + (line % 2 == 0 ? "even" : "odd") + "\n";
    if (line == 5) expected += "f: warning: and 2 more like this, the last at line 9\n";
    if (line == 6) expected += "f: warning: and 2 more like this, the last at line 10\n";
  }
  expected += "binder: 0 errors, 10 warnings\n";
  EXPECT_EQ(FormatDiagnostics("f", d), expected);
}

TEST(Diagnostics, AFewAreAllShownErrorsFirst) {
  Diagnostics d;
  d.Warning({1, 1}, "first");
  d.Error({3, 4}, "third");
  EXPECT_EQ(FormatDiagnostics("f", d),
            "f:3:4: third\nf:1:1: warning: first\nbinder: 1 error, 1 warning; nothing written\n");
  EXPECT_EQ(d.notKept, 0u);
  EXPECT_EQ(FormatDiagnostics("f", Diagnostics{}), "");
}

TEST(Diagnostics, NumbersDoNotMakeAKind) {
  EXPECT_EQ(WarningKind("a line of 93 columns, page 80"),
            WarningKind("a line of 120 columns, page 8"));
  EXPECT_EQ(WarningKind("\"我\" (U+6211) has no form"), WarningKind("\"，\" (U+FF0C) has no form"));
  EXPECT_NE(WarningKind("a line"), WarningKind("a word"));
  EXPECT_NE(WarningKind("\"a\" is one"), WarningKind("\"a\" is two"));
}

// Whatever a message echoes, nothing in it reaches the terminal as a
// control: C0, DEL, C1 and the direction and line format controls are named,
// bytes that are not UTF-8 are shown as \xHH, and the rest stays as it is.
TEST(MessageQuoting, ControlsAreNamedAndOtherTextKept) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain text, é ♠ ∙ 日本", "plain text, é ♠ ∙ 日本"},
      {"\x1b]0;owned\x07\x1b[2J", "U+001B]0;ownedU+0007U+001B[2J"},
      {std::string("a\0b", 3), "aU+0000b"},
      {"tab\tline\nend\r", "tabU+0009lineU+000AendU+000D"},
      {"del\x7f", "delU+007F"},
      {"c1 \xc2\x9b"
       "31m \xc2\x80 \xc2\x9f \xc2\xa0",
       "c1 U+009B31m U+0080 U+009F \xc2\xa0"},
      {"bidi \xe2\x80\xae"
       "txt \xe2\x81\xa6 \xe2\x81\xa9 \xe2\x80\xaa \xe2\x80\xac",
       "bidi U+202Etxt U+2066 U+2069 U+202A U+202C"},
      {"marks \xe2\x80\x8e \xe2\x80\x8f \xd8\x9c \xe2\x80\xa8 \xe2\x80\xa9",
       "marks U+200E U+200F U+061C U+2028 U+2029"},
      {"raw \x9b"
       "1m \xff \xc3",
       "raw \\x9B1m \\xFF \\xC3"},
      {"overlong \xc0\x80, surrogate \xed\xa0\x80",
       "overlong \\xC0\\x80, surrogate \\xED\\xA0\\x80"},
      {"\xe2\x80", "\\xE2\\x80"},
  };
  for (const auto& [text, quoted] : cases) {
    EXPECT_EQ(QuotedForTerminal(text), quoted) << testing::PrintToString(text);
    EXPECT_EQ(QuotedForTerminal(quoted), quoted) << "quoted twice";
  }
}

// Both message formats quote the file name and the message alike.
TEST(MessageQuoting, EveryLineOfTheDiagnosticsIsQuoted) {
  Diagnostics d;
  d.Error({1, 1}, "unknown directive @x\x1b[2J");
  d.Warning({2, 1},
            "a title \xe2\x80\xae"
            "cut");
  for (unsigned k = 0; k < 150; ++k) d.Error({3, 1}, "more");
  const std::string shown = FormatDiagnostics("b\x1b]0;t\x07.md", d);
  EXPECT_NE(shown.find("bU+001B]0;tU+0007.md:1:1: unknown directive @xU+001B[2J\n"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("bU+001B]0;tU+0007.md:2:1: warning: a title U+202Ecut\n"),
            std::string::npos);
  EXPECT_NE(shown.find("bU+001B]0;tU+0007.md: 51 more errors not shown\n"), std::string::npos);
  EXPECT_EQ(shown.find('\x1b'), std::string::npos);
  EXPECT_EQ(shown.find('\x07'), std::string::npos);
}

}  // namespace
