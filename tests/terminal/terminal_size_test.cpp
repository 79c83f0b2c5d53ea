// The terminal's size from its own report or, where it reports 0 x 0, from
// COLUMNS and LINES read with range checks; and the quoting of outside text
// (TERM, those variables) in the messages that go to the user's terminal.
#include "console/terminal/terminal_size.h"

#include <gtest/gtest.h>

#include <string>

#include "console/terminal/message_text.h"

namespace {

// One call of TerminalSizeFrom and its expected outcome. `taken` decides which of the last two
// fields is compared: `size` when a size comes back, `refusedNaming` when none does.
struct SizeCase {
  const char* what;
  // A zero in either one discards the whole report: 120 x 0 with COLUMNS=100 and LINES=30 gives
  // 100 x 30, not 120 x 30.
  unsigned reportedColumns, reportedRows;
  // Null and empty differ: a null value falls back to 80 columns or 24 rows, while "" is refused
  // like any other text that is not a number.
  const char* columns;  // COLUMNS, null when not set
  const char* lines;    // LINES
  bool taken;
  // Columns stop at 1000 whether reported or read from COLUMNS; rows have no such cap, so 65535
  // for both gives 1000 x 65535.
  TerminalSize size;          // when taken
  const char* refusedNaming;  // the message's start, when refused
};

// The range check comes before the cap: 65535 columns are taken and cut to 1000, but 65536 is
// refused. The large values catch narrowing before the check: 4294967376 is 2^32 + 80 and
// 4294967321 is 2^32 + 25, so 32-bit arithmetic would turn them into a believable 80 and 25.
const SizeCase kSizeCases[] = {
    {"the terminal's own report", 132, 50, "90", "30", true, {132, 50}, ""},
    {"a report wider than the cap", 1500, 40, nullptr, nullptr, true, {1000, 40}, ""},
    {"no report, no variables", 0, 0, nullptr, nullptr, true, {80, 24}, ""},
    {"no report, both variables", 0, 0, "100", "30", true, {100, 30}, ""},
    {"only a width reported", 120, 0, "100", "30", true, {100, 30}, ""},
    {"COLUMNS alone", 0, 0, "120", nullptr, true, {120, 24}, ""},
    {"LINES alone", 0, 0, nullptr, "40", true, {80, 40}, ""},
    {"leading zeros", 0, 0, "0100", "030", true, {100, 30}, ""},
    {"the largest", 0, 0, "65535", "65535", true, {1000, 65535}, ""},
    {"capped as the rows are", 0, 0, "5000", "25", true, {1000, 25}, ""},
    {"minus one",
     0,
     0,
     "-1",
     "25",
     false,
     {},
     "The terminal reports no size, and COLUMNS (\"-1\")"},
    {"a plus sign", 0, 0, "+100", "25", false, {}, "The terminal reports no size, and COLUMNS"},
    {"junk", 0, 0, "wide", "25", false, {}, "The terminal reports no size, and COLUMNS"},
    {"a number then junk",
     0,
     0,
     "100x",
     "25",
     false,
     {},
     "The terminal reports no size, and COLUMNS"},
    {"blanks around", 0, 0, " 100", "25", false, {}, "The terminal reports no size, and COLUMNS"},
    {"empty", 0, 0, "", "25", false, {}, "The terminal reports no size, and COLUMNS (\"\")"},
    {"zero", 0, 0, "0", "25", false, {}, "The terminal reports no size, and COLUMNS (\"0\")"},
    {"past 65535", 0, 0, "65536", "25", false, {}, "The terminal reports no size, and COLUMNS"},
    {"2^31", 0, 0, "2147483648", "25", false, {}, "The terminal reports no size, and COLUMNS"},
    {"wraps round to 80",
     0,
     0,
     "4294967376",
     "25",
     false,
     {},
     "The terminal reports no size, and COLUMNS (\"4294967376\")"},
    {"a hundred million",
     0,
     0,
     "100000000",
     "25",
     false,
     {},
     "The terminal reports no size, and COLUMNS"},
    {"LINES of minus one",
     0,
     0,
     "100",
     "-1",
     false,
     {},
     "The terminal reports no size, and LINES (\"-1\") is not a number of rows"},
    {"LINES that wraps",
     0,
     0,
     "100",
     "4294967321",
     false,
     {},
     "The terminal reports no size, and LINES"},
    {"escapes in the value",
     0,
     0,
     "\x1b]0;PWN\a",
     "25",
     false,
     {},
     "The terminal reports no size, and COLUMNS (\"U+001B]0;PWNU+0007\")"},
};

TEST(TerminalSize, ReportOrVariablesWithRangeChecks) {
  for (const SizeCase& c : kSizeCases) {
    SCOPED_TRACE(c.what);
    // Fresh for each case, so a message from a refused case cannot reach the check for an empty
    // one.
    std::string error;
    const std::optional<TerminalSize> size =
        TerminalSizeFrom(c.reportedColumns, c.reportedRows, c.columns, c.lines, error);
    // Must stop the test on a mismatch, since reading `size->columns` from an empty optional is
    // undefined.
    ASSERT_EQ(size.has_value(), c.taken) << error;
    if (c.taken) {
      EXPECT_EQ(size->columns, c.size.columns);
      EXPECT_EQ(size->rows, c.size.rows);
      EXPECT_EQ(error, "");
    } else {
      // With start position 0, rfind can match only at the beginning, so this is a prefix test.
      EXPECT_EQ(error.rfind(c.refusedNaming, 0), 0u) << error;
      EXPECT_NE(error.find("from 1 to 65535."), std::string::npos) << error;
    }
  }
}

// Two notations are expected: a valid UTF-8 sequence for a control or bidi character becomes U+
// and its code point, while bytes that form no valid sequence appear one by one as \x and two hex
// digits. So C2 9B gives U+009B, but 9B alone gives \x9B. U+2027 and U+2070, just outside the
// named ranges, pass unchanged.
TEST(MessageText, ControlAndBidiCharactersAreNamedAndTheRestStands) {
  const struct {
    const char* what;
    // A std::string carries its length, so the NUL case keeps all three bytes; a plain pointer
    // would end at the "a".
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain", "xterm-256color", "xterm-256color"},
      {"letters beyond ASCII", "t\xC3\xA9rminal \xE2\x94\x8C", "t\xC3\xA9rminal \xE2\x94\x8C"},
      {"a title sequence", "\x1b]0;PWN\a", "U+001B]0;PWNU+0007"},
      {"line ends and tabs", "a\nb\rc\td", "aU+000AbU+000DcU+0009d"},
      {"delete", "a\x7f", "aU+007F"},
      {"C1 as UTF-8 (CSI)",
       "\xC2\x9B"
       "2J",
       "U+009B2J"},
      {"a C1 byte that is not UTF-8",
       "\x9B"
       "2J",
       "\\x9B2J"},
      {"a right-to-left override",
       "abc\xE2\x80\xAE"
       "fdp.exe",
       "abcU+202Efdp.exe"},
      {"isolates", "\xE2\x81\xA6x\xE2\x81\xA9", "U+2066xU+2069"},
      {"marks", "\xE2\x80\x8F\xD8\x9C", "U+200FU+061C"},
      {"a line separator",
       "a\xE2\x80\xA8"
       "b",
       "aU+2028b"},
      {"beside the controls", "\xE2\x80\xA7\xE2\x81\xB0", "\xE2\x80\xA7\xE2\x81\xB0"},
      {"a sequence cut short", "ab\xE2\x94", "ab\\xE2\\x94"},
      {"an overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
      {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"the last code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
      {"past the last code point", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
      {"NUL", std::string("a\0b", 3), "aU+0000b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ShownInMessage(c.text), c.shown);
  }
}

}  // namespace
