// Bad input at the reader's start, as the user meets it on the terminal: every
// form of the colour parameter, a bound image with each invariant broken (and
// a damaged slot), and a terminal too small for the page.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "binder/reader_slot.h"
#include "harness/reader_dialogues.h"
#include "manuscript/bound_slot_format.h"
#include "tests/reliability/reliability_fixture.h"

namespace {

// ---- The colour parameter ----

// The colours of the top bar, a body cell and an emphasised cell: what a
// colour scheme decides on the page.
struct PageColours {
  // Cells (1,1), (2,1) and (2,7) supply these three pairs, as the terminal's colour numbers;
  // PageColoursOf fills them in this order.
  int barForeground, barBackground;
  int bodyForeground, bodyBackground;
  int emphasisForeground, emphasisBackground;
  // Compares all six numbers, so a scheme that gets only one of the three regions wrong still
  // fails a test.
  bool operator==(const PageColours&) const = default;
};

// GoogleTest finds this operator when a comparison fails and prints the colours by name; without
// it the message would show raw bytes.
std::ostream& operator<<(std::ostream& out, const PageColours& c) {
  return out << "bar " << c.barForeground << "/" << c.barBackground << " body " << c.bodyForeground
             << "/" << c.bodyBackground << " emphasis " << c.emphasisForeground << "/"
             << c.emphasisBackground;
}

// The first line holds a plain word and, from column 7, an emphasised one.
const char kColourLines[] = "Plain {b}Bold{/b}\n";

// The tests share one bound reader and one folder, since binding is needed only once: they start
// named10_ with different arguments and compare the page's colours with those of readers bound for
// a given scheme.
class ColourParameter : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Held by pointer so that the folder is made when the suite starts and given up when it ends,
    // not during static initialisation. It must last for the whole suite, because ColoursOfScheme
    // binds more readers into it while tests run.
    folder_ = new ScratchFolder;
    // The manuscript names scheme 10 (white on blue); the parameter overrides it.
    named10_ = BindReader(folder_->path, "named10",
                          NumberedSource(30, "@scheme 10\n" + std::string(kColourLines)));
  }
  static void TearDownTestSuite() { delete folder_; }

  // The page colours of a reader naming `scheme` itself, started without a
  // parameter: what the parameter `scheme` must show.
  static PageColours ColoursOfScheme(int scheme) {
    const std::string name = "scheme" + std::to_string(scheme);
    // The source differs from that of named10_ only in the scheme number, so the same three cells
    // hold the same text and any difference in colour comes from the scheme.
    const std::string reader =
        BindReader(folder_->path, name,
                   NumberedSource(30, "@scheme " + std::to_string(scheme) + "\n" + kColourLines));
    return PageColoursOf({reader});
  }

  // Runs one reader from start to quit and returns what it showed. The function returns a value,
  // so it can only use EXPECT: a fatal ASSERT needs a void function. After a failed wait it goes
  // on and reads whatever the screen holds.
  static PageColours PageColoursOf(const std::vector<std::string>& arguments) {
    PtyProgram reader(arguments);
    EXPECT_TRUE(WaitForPage(reader)) << reader.screen().RowText(25);
    reader.WaitQuiet();
    const VtermScreen& s = reader.screen();
    // Row 1 is the top bar and row 2 the first line of text. "Plain " fills columns 1 to 6 and the
    // {b} mark takes no column, so column 7 holds the emphasised B. The cells must be copied
    // before the reader quits, because the page then leaves the screen.
    PageColours colours{s.Cell(1, 1).foreground, s.Cell(1, 1).background, s.Cell(2, 1).foreground,
                        s.Cell(2, 1).background, s.Cell(2, 7).foreground, s.Cell(2, 7).background};
    QuitAndExpectTerminalBack(reader);
    return colours;
  }

  static ScratchFolder* folder_;
  static std::string named10_;
};

ScratchFolder* ColourParameter::folder_ = nullptr;
std::string ColourParameter::named10_;

TEST_F(ColourParameter, EveryFormOfANumberFrom0To18SelectsThatScheme) {
  ASSERT_FALSE(named10_.empty());
  // A dollar sign marks hexadecimal: $a is 10 and $12 is 1 * 16 + 2 = 18. "000018" is just six
  // characters long and keeps its value, while "0000007" loses its seventh character and becomes
  // 0.
  const struct {
    std::string parameter;
    int scheme;
  } cases[] = {
      {"7", 7},  {"07", 7},  {"+7", 7},   {"$7", 7},      {"$a", 10},     {"$A", 10}, {"0", 0},
      {"-0", 0}, {"18", 18}, {"$12", 18}, {"000018", 18}, {"0000007", 0},  // judged by its first
                                                                           // six characters: 000000
  };
  // Keyed by scheme, so that the twelve cases bind and start only four reference readers, for
  // schemes 0, 7, 10 and 18.
  std::map<int, PageColours> expected;
  for (const auto& c : cases) {
    if (!expected.count(c.scheme)) expected[c.scheme] = ColoursOfScheme(c.scheme);
  }
  // Two anchors that do not depend on another reader: scheme 0 shows the
  // body on black, scheme 10 on blue.
  EXPECT_EQ(expected[0].bodyBackground, 0);
  // Colour 4 is blue in the terminal's numbering. Without these two checks the comparisons below
  // would also hold if every scheme drew the same page.
  EXPECT_EQ(expected[10].bodyBackground, 4);
  for (const auto& c : cases) {
    SCOPED_TRACE("parameter \"" + c.parameter + "\"");
    EXPECT_EQ(PageColoursOf({named10_, c.parameter}), expected[c.scheme]);
  }
}

TEST_F(ColourParameter, AnythingElseEndsTheReaderWithItsMessageAndTheTerminalAsItWas) {
  ASSERT_FALSE(named10_.empty());
  // The values sit around the rules: 19 and -1 are just outside the range, 259 is 256 + 3 and
  // would pass as 3 if cut to one byte, "7x" and " 7" have a valid digit beside something else,
  // "$" and "+" have no digit after the sign, and G is no hexadecimal digit.
  for (const std::string parameter :
       {"19", "-1", "259", "x", "7x", "1234567", "", "$", "+", "$G", " 7", "99999999999"}) {
    SCOPED_TRACE("parameter \"" + parameter + "\"");
    PtyProgram reader({named10_, parameter});
    // A wrong parameter ends with status 0, unlike a damaged image, which ends with 1. The message
    // is looked for after the exit, so it has to remain on the terminal once the reader is gone.
    EXPECT_EQ(reader.WaitForExit(), 0);
    EXPECT_TRUE(reader.WaitForText("Valid colours 0..18")) << reader.output();
    EXPECT_FALSE(reader.screen().alternateScreen());
    EXPECT_EQ(reader.TerminalModes(), reader.TerminalModesAtStart());
  }
}

TEST_F(ColourParameter, TwoParametersAreNotCheckedAndTheManuscriptsSchemeStays) {
  ASSERT_FALSE(named10_.empty());
  // The page without a parameter is the reference. A lone "3" would choose scheme 3 and a lone "x"
  // or "19" would end the reader, so equal colours show that neither of two arguments is looked
  // at.
  const PageColours named = PageColoursOf({named10_});
  EXPECT_EQ(named.bodyBackground, 4);
  EXPECT_EQ(PageColoursOf({named10_, "3", "4"}), named);
  EXPECT_EQ(PageColoursOf({named10_, "x", "19"}), named);
}

// ---- A damaged bound image ----

struct Damage {
  const char* what;
  // A plain function pointer, so the lambdas in the table cannot capture anything; each gets all
  // it needs from the image passed in.
  void (*apply)(ManuscriptImage&);
  // The text expected right after "reader: ". It may be just the beginning of the message where
  // the rest varies, such as an offset.
  const char* message;
};

// The manuscript that every damage starts from: 40 lines, three sections
// with their menu titles, two headings, two info lines.
std::string SoundSource() {
  std::string source = "@title Sound\n@heading One\n@heading Two\n@info First\n@info Second\n";
  for (unsigned n = 1; n <= 40; ++n) {
    if (n == 1 || n == 15 || n == 30)
      source += "@section Part starting at " + std::to_string(n) + "\n";
    source += "Line " + std::to_string(n) + "\n";
  }
  return source;
}

// Returns the header by value, and the damages call setters on that temporary. They have an effect
// only because the header refers to the image's own bytes instead of holding a copy.
ManuscriptHeader Of(ManuscriptImage& image) {
  return HeaderOf(image);
}

const Damage kDamages[] = {
    {"no lines", [](ManuscriptImage& i) { Of(i).setLineCount(0); },
     "no manuscript is bound into this reader"},
    {"too many lines", [](ManuscriptImage& i) { Of(i).setLineCount(16801); },
     "the manuscript has 16801 lines, more than 16800"},
    {"a line past the text block", [](ManuscriptImage& i) { Of(i).setLineOffset(5, 65000); },
     "line 5 starts at offset 65000, outside the text block"},
    {"a line after the last carriage return",
     [](ManuscriptImage& i) { Of(i).setLineOffset(7, 64000); },
     "line 7 starts at offset 64000 and has no carriage return"},
    {"the last line's carriage return gone",
     [](ManuscriptImage& i) {
       // The text block follows the header directly, and line offsets count from the start of the
       // block, not of the image.
       uint8_t* block = i.bytes.data() + layout::kHeaderSize;
       for (size_t at = 0; at < layout::kTextBlockSize; ++at) {
         if (block[at] == 13 && at >= Of(i).lineOffset(40)) block[at] = ' ';
       }
     },
     "line 40 starts at offset"},
    {"too many headings", [](ManuscriptImage& i) { Of(i).setHeadingCount(4); },
     "the heading count is 4, more than 3"},
    {"too many menu titles", [](ManuscriptImage& i) { Of(i).setMenuCount(57); },
     "the menu title count is 57, more than 56"},
    {"too many sections", [](ManuscriptImage& i) { Of(i).setSectionCount(141); },
     "the section count is 141, more than 140"},
    {"too many info lines", [](ManuscriptImage& i) { Of(i).setInfoCount(11); },
     "the info line count is 11, more than 10"},
    {"more menu titles than sections", [](ManuscriptImage& i) { Of(i).setSectionCount(2); },
     "there are 3 menu titles but only 2 sections"},
    {"a section starting at line 0", [](ManuscriptImage& i) { Of(i).setSectionFirstLine(2, 0); },
     "section 2 starts at line 0, outside lines 1 to 40"},
    {"a section past the last line", [](ManuscriptImage& i) { Of(i).setSectionFirstLine(3, 41); },
     "section 3 starts at line 41, outside lines 1 to 40"},
    {"sections out of order", [](ManuscriptImage& i) { Of(i).setSectionFirstLine(3, 15); },
     "section 3 starts at line 15, not after section 2"},
    {"a title longer than its slot", [](ManuscriptImage& i) { i.bytes[layout::kTitle] = 31; },
     "the title has length 31, more than its 30"},
    {"a heading longer than its slot",
     [](ManuscriptImage& i) { i.bytes[layout::kHeadingLines + 41 * 2] = 41; },
     "heading line 3 has length 41, more than its 40"},
    {"an unused menu title longer than its slot",
     [](ManuscriptImage& i) { i.bytes[layout::kMenuTitles + 41 * 55] = 200; },
     "menu title 56 has length 200, more than its 40"},
    {"an info line longer than its slot",
     [](ManuscriptImage& i) { i.bytes[layout::kInfoLines + 59 * 9] = 59; },
     "info line 10 has length 59, more than its 58"},
};

// One sound reader is bound for the suite and never changed; each case writes a damaged copy
// beside it and runs that.
class DamagedImage : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new ScratchFolder;
    sound_ = BindReader(folder_->path, "sound", SoundSource());
  }
  static void TearDownTestSuite() { delete folder_; }

  // What the user sees: the reason on the terminal, status 1, and the
  // terminal untouched.
  static void ExpectRefused(const std::string& reader, const std::string& message) {
    PtyProgram program({reader});
    EXPECT_EQ(program.WaitForExit(), 1);
    // Searching for the prefix and the message together ties the message to its beginning, so a
    // fragment from the middle of another message cannot match.
    EXPECT_TRUE(program.WaitForText("reader: " + message)) << program.output();
    EXPECT_FALSE(program.screen().alternateScreen());
    EXPECT_EQ(program.TerminalModes(), program.TerminalModesAtStart());
  }

  static ScratchFolder* folder_;
  static std::string sound_;
};

ScratchFolder* DamagedImage::folder_ = nullptr;
std::string DamagedImage::sound_;

// The control for the other tests: if the undamaged reader did not open, a refusal would say
// nothing about the damage.
TEST_F(DamagedImage, TheSoundImageOpens) {
  ASSERT_FALSE(sound_.empty());
  PtyProgram reader({sound_});
  ASSERT_TRUE(OpenPage(reader));
  QuitAndExpectTerminalBack(reader);
}

TEST_F(DamagedImage, EachBrokenInvariantIsRefusedWithItsReason) {
  ASSERT_FALSE(sound_.empty());
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.what);
    // The same path is written again on each pass. ExpectRefused waits for the program to end
    // before it returns, so the file is not being executed when the next copy replaces it.
    const std::string damaged = (folder_->path / "damaged").string();
    ASSERT_TRUE(DamageBoundImage(sound_, damaged, d.apply));
    // These reasons differ from the general message about a damaged slot, so the copy has to pass
    // the slot's own checks before the image is judged.
    ExpectRefused(damaged, d.message);
  }
}

TEST_F(DamagedImage, ADamagedSlotIsRefused) {
  ASSERT_FALSE(sound_.empty());
  const struct {
    const char* what;
    size_t offset;
    // Values with zero bytes are built with an explicit length, because a string made from a bare
    // literal stops at the first zero.
    std::string bytes;
    // Entries that leave this out get true: the checksum agrees with the changed bytes, and the
    // field itself must be refused. With false the stored checksum no longer matches, which is
    // reason enough to refuse.
    bool checksumFits = true;
  } cases[] = {
      {"a later format version", bound_slot::kVersionOffset, std::string("\x04\0\0\0", 4)},
      {"the first format version", bound_slot::kVersionOffset, std::string("\x01\0\0\0", 4)},
      {"the second format version", bound_slot::kVersionOffset, std::string("\x02\0\0\0", 4)},
      {"a text byte the checksum does not match", bound_slot::kImageOffset + 40000, "\x01", false},
      {"the built-in table asked for by a book with its own", bound_slot::kTableKindOffset,
       std::string(1, '\0'), false},
      {"a printer path without its end", bound_slot::kPrinterPathOffset,
       std::string(bound_slot::kPrinterPathSize, 'p')},
      {"a fragment table kind that is neither", bound_slot::kTableKindOffset, "\x02"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string damaged = (folder_->path / "damaged").string();
    ASSERT_TRUE(DamageSlotBytes(sound_, damaged, c.offset, c.bytes, c.checksumFits));
    // Every kind of slot damage gives this one message, so the trace label is what tells the cases
    // apart when one fails.
    ExpectRefused(damaged, "the bound-manuscript slot of this reader is damaged");
  }
}

// A reader whose slot carries a fragment table that breaks the rules says
// which entry and why, and ends with status 1 before touching the terminal.
TEST_F(DamagedImage, AFragmentTableThatBreaksTheRulesIsRefusedWithItsReason) {
  ASSERT_FALSE(sound_.empty());
  {
    const std::vector<uint8_t> bytes = ReadBytes(sound_);
    std::string error;
    // LocateSlot reports failure through error, so that is checked before offset is used as an
    // index.
    const size_t offset = LocateSlot(bytes, error);
    ASSERT_EQ(error, "");
    // The cases below overwrite entries of the reader's own table; if the slot named the built-in
    // table, those bytes would not be the ones in use.
    ASSERT_EQ(bytes[offset + bound_slot::kTableKindOffset], bound_slot::kOwnTable)
        << "the sound reader is bound with the table trained for it";
  }
  // A table entry is six bytes, a length and up to five characters, in order of code. Code 200
  // therefore lies 6 * 73 = 438 bytes after code 127. Only the bytes given are replaced, so "\x06"
  // changes a length and leaves the characters.
  const auto entry = [](unsigned code, const std::string& bytes) {
    return std::pair{bound_slot::kTableOffset + 6 * (code - kFirstFragmentCode), bytes};
  };
  const struct {
    const char* what;
    // The length and the text are separate literals where the text begins with a, because a
    // hexadecimal escape takes in every hexadecimal digit after it: "\x02a" would be the single
    // byte 0x2a.
    std::pair<size_t, std::string> damage;
    const char* message;
  } cases[] = {
      {"an empty entry", entry(127, std::string(1, '\0')),
       "fragment code 127 stands for 0 characters, not 1 to 5"},
      {"an entry of six", entry(200, "\x06"), "fragment code 200 stands for 6 characters"},
      {"a tab",
       entry(254,
             "\x02"
             "a\t"),
       "fragment code 254 holds byte 9"},
      {"a tilde", entry(130, "\x01~"), "fragment code 130 holds a tilde (byte 126)"},
      {"a fragment code",
       entry(131,
             "\x03"
             "ab\x80"),
       "fragment code 131 holds byte 128"},
      {"a line end", entry(132, "\x01\r"), "fragment code 132 holds byte 13"},
      {"an attribute code", entry(133, "\x01\x06"), "fragment code 133 holds byte 6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string damaged = (folder_->path / "damaged").string();
    // The checksum has to fit here, or the reader would report a damaged slot and never name the
    // entry.
    ASSERT_TRUE(DamageSlotBytes(sound_, damaged, c.damage.first, c.damage.second));
    ExpectRefused(damaged, c.message);
  }
}

// ---- A terminal too small for the page ----

TEST(SmallTerminal, TheReaderSaysWhatItNeedsAndLeavesTheTerminalAlone) {
  ScratchFolder folder;
  const std::string reader = BindReader(folder.path, "book", NumberedSource(30));
  ASSERT_FALSE(reader.empty());
  // The first two sizes each miss one limit by one, 79 columns with enough rows and 9 rows with
  // enough columns, so both limits are tested separately. Columns come first here, but rows come
  // first in the options below.
  const struct { int columns, rows; } sizes[] = {{79, 25}, {80, 9}, {40, 5}, {1, 1}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows));
    PtyProgram program({reader}, {.rows = size.rows, .columns = size.columns});
    EXPECT_EQ(program.WaitForExit(), 1);
    // The message names the real size and keeps the plural, so the last case expects "1 columns
    // and 1 rows".
    const std::string expected = "this one has " + std::to_string(size.columns) + " columns and " +
                                 std::to_string(size.rows) + " rows";
    // The message may wrap on a narrow terminal; all of it is in the output.
    EXPECT_NE(program.output().find("at least 80 columns"), std::string::npos) << program.output();
    EXPECT_NE(program.output().find(expected), std::string::npos) << program.output();
    EXPECT_EQ(program.TerminalModes(), program.TerminalModesAtStart());
    EXPECT_FALSE(program.screen().alternateScreen());
  }
}

TEST(SmallTerminal, TheSmallestAcceptedTerminalPagesAndQuits) {
  ScratchFolder folder;
  const std::string reader = BindReader(folder.path, "book", NumberedSource(30));
  ASSERT_FALSE(reader.empty());
  // Ten rows leave eight for text, rows 2 to 9, between the top bar and the status line.
  PtyProgram program({reader}, {.rows = 10, .columns = 80});
  ASSERT_TRUE(WaitForPage(program));
  EXPECT_EQ(program.screen().RowText(9).rfind("Line 8 ", 0), 0u) << program.screen().RowText(9);
  program.Type(xterm::kPageDown);  // one line of the eight stays
  EXPECT_TRUE(program.WaitUntil(
      [](const VtermScreen& s) { return s.RowText(2).rfind("Line 8 ", 0) == 0; }));
  QuitAndExpectTerminalBack(program);
}

}  // namespace
