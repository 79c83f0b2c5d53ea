// Line expansion on images whose stored bytes are written directly, so that
// fragment codes, markers and attribute codes reach the expansion as stored.
#include "manuscript/line_expansion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "manuscript/fragment_table.h"
#include "manuscript/manuscript_image.h"
#include "tests/support/test_image.h"

namespace {

using namespace std::string_literals;

// Each code is a one-byte string, so the cases can join codes and text with +. Bytes 3, 6 and 16
// start emphasis, and 4, 5 and 17 end it. Byte 1 counts as a marker only at the start of a line in
// a compressed image; elsewhere it is a character.
const std::string kU = "\x03", kUOff = "\x04", kBOff = "\x05", kB = "\x06";
const std::string kI = "\x10", kIOff = "\x11", kMarker = "\x01";
const std::string kTabSpaces(8, ' ');

// Binds an image whose lines hold exactly the given stored bytes.
void BindStoredLines(const std::vector<std::string>& stored, uint8_t compressed = 1,
                     uint8_t margin = 0) {
  TestManuscript m;
  m.lines = stored;
  m.compressed = 0;  // stores every line as given, marker-free
  m.leftMargin = margin;
  ManuscriptImage image = BuildImage(m);
  // The flag is set only after the image is built, so the expansion meets a compressed image whose
  // lines the builder stored untouched. Setting it in m instead would give up the promise that the
  // bytes are stored as given.
  HeaderOf(image).setCompressed(compressed);
  BindImage(image);
}

// The fragment code with the longest entry. The table is trained, so tests
// look their codes up instead of assuming them.
uint8_t LongestFragment() {
  uint8_t best = kFirstFragmentCode;
  for (unsigned c = kFirstFragmentCode; c <= kLastFragmentCode; ++c) {
    const size_t length = FragmentText(kFragmentTable, static_cast<uint8_t>(c)).size();
    // Only a longer entry replaces the best one, so among entries of equal length the lowest code
    // wins.
    if (length > FragmentText(kFragmentTable, best).size()) {
      best = static_cast<uint8_t>(c);
    }
  }
  return best;
}

std::string Code(uint8_t c) {
  return std::string(1, static_cast<char>(c));
}
std::string Text(uint8_t c) {
  return std::string(FragmentText(kFragmentTable, c));
}

TEST(FragmentTableShape, EveryEntryHasOneToFiveCharacters) {
  for (unsigned c = kFirstFragmentCode; c <= kLastFragmentCode; ++c) {
    const size_t length = FragmentText(kFragmentTable, static_cast<uint8_t>(c)).size();
    EXPECT_GE(length, 1u) << c;
    EXPECT_LE(length, kMaxFragmentLength) << c;
  }
  // Other cases rely on this length. With 253 characters in front, only two of the entry's
  // characters fit below the limit of 255, so an entry of two would never be cut and that case
  // would prove nothing about it.
  EXPECT_GE(Text(LongestFragment()).size(), 3u);
}

struct ExpandCase {
  std::string name;
  std::string stored;
  uint8_t compressed;
  bool keepCodes;
  std::string expected;
};

TEST(ExpandLine, PlainTextOfAStoredLine) {
  const uint8_t f = LongestFragment();
  const std::string marked = kU + "u"s + kUOff + kB + "b"s + kBOff + kI + "i"s + kIOff + "~";
  // The result holds at most 255 characters, counted after expansion and after codes are dropped:
  // 250 letters and a tab give 250 plus 5 blanks, while 257 stored bytes that include two dropped
  // codes still give all 255 letters.
  const std::vector<ExpandCase> cases = {
      {"empty line", "", 1, false, ""},
      {"tab is eight spaces anywhere", "a\tb\t", 1, false, "a"s + kTabSpaces + "b"s + kTabSpaces},
      {"codes dropped, tilde kept", marked, 1, false, "ubi~"},
      {"codes and tilde kept", marked, 1, true, marked},
      {"fragment expanded", "x"s + Code(f) + "y", 1, false, "x"s + Text(f) + "y"},
      {"marker skipped, high byte is a character", kMarker + Code(f) + "y", 1, false,
       Code(f) + "y"},
      {"byte 1 later in the line is a character", "a"s + kMarker, 1, false, "a"s + kMarker},
      {"uncompressed: leading 1 and high byte stay", kMarker + Code(f), 0, false,
       kMarker + Code(f)},
      {"byte 255 is never a fragment", "\xFF\x07", 1, false, "\xFF\x07"},
      {"cut at 255", std::string(300, 'a'), 1, false, std::string(255, 'a')},
      {"a tab adds only what fits", std::string(250, 'a') + "\tz", 1, false,
       std::string(250, 'a') + "     "},
      {"a fragment adds only what fits", std::string(253, 'a') + Code(f) + "z", 1, false,
       std::string(253, 'a') + Text(f).substr(0, 2)},
      {"dropped codes make room", kB + std::string(255, 'a') + kBOff, 1, false,
       std::string(255, 'a')},
  };
  for (const ExpandCase& c : cases) {
    // The line under test stands between two others, so text taken from a neighbour would show.
    // The margin of 7 must leave no trace, since ExpandLine gives the text without its margin.
    BindStoredLines({"before", c.stored, "after"}, c.compressed, 7);
    EXPECT_EQ(ToStdString(ExpandLine(2, c.keepCodes)), c.expected) << c.name;
  }
}

TEST(ExpandLine, LinesOutsideTheManuscriptAreEmpty) {
  BindStoredLines({"one", "two"});
  EXPECT_EQ(ToStdString(ExpandLine(2, false)), "two");
  EXPECT_TRUE(ExpandLine(3, false).empty());
  EXPECT_TRUE(ExpandLine(0, true).empty());
}

// A row as two strings of 80: the characters, and the roles ('.' body,
// 'E' emphasis).
struct RowText {
  std::string chars;
  std::string roles;
};

RowText Show(const TextRow& row) {
  RowText shown;
  for (const TextCell& cell : row) {
    shown.chars += static_cast<char>(cell.character);
    shown.roles += cell.role == CellRole::kEmphasis ? 'E' : '.';
  }
  return shown;
}

// Pads the expected characters with blanks and the roles with `roleFill`.
RowText Expect(std::string chars, std::string roles = "", char roleFill = '.') {
  // resize also cuts, so an expected text longer than 80 would be shortened without notice.
  // Leaving roles empty gives a row that is roleFill throughout.
  chars.resize(kScreenColumns, ' ');
  roles.resize(kScreenColumns, roleFill);
  return {chars, roles};
}

struct LayoutCase {
  std::string name;
  std::string stored;
  uint8_t margin;
  uint8_t shift;
  RowText expected;
  uint8_t compressed = 1;
};

// A character at column p, margin included, lands at column p minus shift. Once text is shifted as
// far as column 1, that column stays blank and the text begins at column 2: with margin 5 and
// shift 5, a would land in column 1 and is hidden, and b moves from 7 to 2. With margin 0, shift 1
// therefore hides two columns.
std::vector<LayoutCase> MarginAndShiftCases() {
  // Two codes whose entries have at least three characters each: read as fragments they would take
  // six columns or more, read as characters exactly two, so a wrong reading moves yz.
  const std::string ff = Code(LongestFragment()) + Code(LongestFragment());
  return {
      {"margin 5, no shift", "abc", 5, 0, Expect("     abc")},
      {"margin 5, shift 3", "abc", 5, 3, Expect("  abc")},
      {"margin 5, shift 4", "abc", 5, 4, Expect(" abc")},
      {"margin 5, shift 5 hides the first", "abc", 5, 5, Expect(" bc")},
      {"margin 5, shift 10 hides all", "abc", 5, 10, Expect("")},
      {"tab hidden whole by shift 3", "\tz", 0, 3, Expect("     z")},
      {"shift 1 hides two columns", "abc", 0, 1, Expect(" c")},
      {"shift walks past the line", "abc", 0, 2, Expect("")},
      {"empty line", "", 3, 0, Expect("")},
      {"empty line shifted", "", 0, 1, Expect("")},
      {"long line cut at column 80", std::string(100, 'q'), 3, 0,
       Expect("   "s + std::string(77, 'q'))},
      {"long line shifted into view", std::string(77, 'q') + "xyz", 3, 4,
       Expect(" "s + std::string(75, 'q') + "xyz")},
      {"tilde takes no column", "a~b", 0, 0, Expect("ab")},
      {"tilde takes no column in the walk", "a~~bc", 0, 1, Expect(" c")},
      {"control bytes and 255 are glyphs", "\x07\x0F\xFF", 0, 0, Expect("\x07\x0F\xFF")},
      {"uncompressed: leading 1 shown", kMarker + "a", 2, 0, Expect("  "s + kMarker + "a"), 0},
      {"marker: high bytes one column each", kMarker + ff + "yz", 0, 0, Expect(ff + "yz")},
      {"marker: high bytes one column in the walk", kMarker + ff + "yz", 0, 2, Expect(" z")},
      {"uncompressed: high bytes one column", ff + "yz", 0, 2, Expect(" z"), 0},
  };
}

// Emphasis is a single on/off state: start codes do not add up, and an end code of another kind
// clears it too. Codes in the columns hidden by a shift are passed over without effect, so after a
// hidden start code the c is still body, and only the later code colours d and the blanks behind
// it.
std::vector<LayoutCase> EmphasisCases() {
  return {
      {"codes switch roles, take no column", "a"s + kU + "bc"s + kUOff + "d", 0, 0,
       Expect("abcd", ".EE.")},
      {"each start code and each end code",
       kB + "b"s + kBOff + "c"s + kI + "i"s + kIOff + "x"s + kU + "u"s + kUOff + "y", 0, 0,
       Expect("bcixuy", "E.E.E.")},
      {"no nesting: the first end ends it", kB + kU + "a"s + kBOff + "b", 0, 0, Expect("ab", "E.")},
      {"line ending in emphasis colours the rest", "a"s + kB + "b", 2, 0,
       Expect("  ab", "...E", 'E')},
      {"tab blanks take the role", kI + "\tx", 0, 0, Expect(kTabSpaces + "x", "", 'E')},
      {"hidden start code has no effect", kU + "abc"s + kB + "d", 0, 1, Expect(" cd", "..", 'E')},
      {"code at the first shown byte counts", "ab"s + kU + "cd", 0, 1, Expect(" cd", ".", 'E')},
      {"margin columns stay body", kB + "x", 3, 0, Expect("   x", "...E", 'E')},
  };
}

// Near the right edge nothing goes past column 80, and every shown character
// stands where the widths before it put it.
std::vector<LayoutCase> RightEdgeCases() {
  // A tab after 71 characters covers columns 72 to 79 and leaves column 80 for z. With one
  // character more it covers 73 to 80, so z is dropped.
  const std::string a71(71, 'a'), a72(72, 'a'), a79(79, 'a');
  return {
      {"tab from column 72 fits", a71 + "\tz", 0, 0, Expect(a71 + "        z")},
      {"tab from column 73 blanks the rest", a72 + "\tz", 0, 0, Expect(a72)},
      {"tab from column 73 blanks in emphasis", a72 + kB + "\t", 0, 0,
       Expect(a72, std::string(72, '.'), 'E')},
      {"tab from column 80", a79 + "\t", 0, 0, Expect(a79)},
      {"character in column 80, next dropped", a79 + "bc", 0, 0, Expect(a79 + "b")},
      {"margin 79 leaves one column", "xy", 79, 0, Expect(std::string(79, ' ') + "x")},
  };
}

void CheckLayout(const LayoutCase& c) {
  // The following line matters when a shift walks past the end of a short one: a walk that did not
  // stop there could bring in characters of "after".
  BindStoredLines({"before", c.stored, "after"}, c.compressed, c.margin);
  const RowText shown = Show(LayoutTextRow(2, c.shift));
  EXPECT_EQ(shown.chars, c.expected.chars) << c.name;
  EXPECT_EQ(shown.roles, c.expected.roles) << c.name;
}

TEST(LayoutTextRow, MarginAndShift) {
  for (const LayoutCase& c : MarginAndShiftCases()) CheckLayout(c);
}

TEST(LayoutTextRow, Emphasis) {
  for (const LayoutCase& c : EmphasisCases()) CheckLayout(c);
}

TEST(LayoutTextRow, RightEdge) {
  for (const LayoutCase& c : RightEdgeCases()) CheckLayout(c);
}

TEST(LayoutTextRow, Fragments) {
  const uint8_t f = LongestFragment();
  const std::string t = Text(f);
  // The expected rows are worked out from the width n. For a three-character entry, shift 1 moves
  // y from column 4 to 3 and leaves columns 1 and 2 blank: the entry's last character would land
  // in column 2, but a fragment that is partly hidden is dropped whole.
  const size_t n = t.size();
  const std::vector<LayoutCase> cases = {
      {"fragment expanded", "x"s + Code(f) + "y", 0, 0, Expect("x"s + t + "y")},
      {"fragment straddling the left edge is hidden whole", Code(f) + "yz", 0, 1,
       Expect(std::string(n - 1, ' ') + "yz")},
      {"fragment walked over by its width", Code(f) + "yz", 0, static_cast<uint8_t>(n),
       Expect(" z")},
      {"fragment ending at column 80", std::string(80 - n, 'a') + Code(f) + "z", 0, 0,
       Expect(std::string(80 - n, 'a') + t)},
      {"fragment past column 80 shows what fits", std::string(79, 'a') + Code(f), 0, 0,
       Expect(std::string(79, 'a') + t.substr(0, 1))},
      {"fragment past column 80, in emphasis", std::string(78, 'a') + kU + Code(f), 0, 0,
       Expect(std::string(78, 'a') + t.substr(0, 2), std::string(78, '.') + "EE")},
  };
  for (const LayoutCase& c : cases) CheckLayout(c);
}

TEST(LayoutTextRow, LinesOutsideTheManuscriptAreBlankBody) {
  BindStoredLines({kB + "one"}, 1, 5);
  EXPECT_EQ(Show(LayoutTextRow(1, 0)).roles, Expect("", ".....", 'E').roles);
  for (uint16_t n : {uint16_t{0}, uint16_t{2}}) {
    const RowText shown = Show(LayoutTextRow(n, 0));
    EXPECT_EQ(shown.chars, Expect("").chars) << n;
    EXPECT_EQ(shown.roles, Expect("").roles) << n;
  }
}

// An image that was never validated: its last line runs to the end of the
// block without a carriage return, or starts outside the block. Both
// operations must stop at the block's end.
TEST(LineExpansionBounds, NeverReadsPastTheTextBlock) {
  ManuscriptImage image = BuildImage(NumberedLines(3));
  ManuscriptHeader h = HeaderOf(image);
  uint8_t* block = image.bytes.data() + layout::kHeaderSize;
  const uint16_t tailStart = layout::kTextBlockSize - 12;
  std::fill(block + tailStart, block + layout::kTextBlockSize, uint8_t{'t'});
  h.setLineOffset(2, tailStart);
  h.setLineOffset(3, 65000);
  BindImage(image);

  EXPECT_EQ(ToStdString(ExpandLine(2, true)), std::string(12, 't'));
  EXPECT_EQ(Show(LayoutTextRow(2, 0)).chars, Expect(std::string(12, 't')).chars);
  // Shift 20 is larger than the 12 characters left, so the walk over hidden columns has to stop at
  // the block's end as well.
  EXPECT_EQ(Show(LayoutTextRow(2, 20)).chars, Expect("").chars);
  EXPECT_TRUE(ExpandLine(3, true).empty());
  EXPECT_EQ(Show(LayoutTextRow(3, 0)).chars, Expect("").chars);
  EXPECT_EQ(Show(LayoutTextRow(3, 4)).chars, Expect("").chars);
}

}  // namespace
