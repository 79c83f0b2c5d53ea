// The source format: directives, inline codes, conversion, and the message
// every broken limit gets, with its line and column.
#include "binder/source_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binder/source_text.h"
#include "common/utf8.h"
#include "tests/binder/binder_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Takes ints so that a list can mix numbers and character literals. Values must lie between 0 and
// 255, since the cast drops higher bits without notice.
Bytes B(std::initializer_list<int> values) {
  Bytes out;
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}

Bytes FromText(const std::string& s) {
  // Copies bytes without converting them, so it suits expected text in ASCII; a character such as
  // é would give its two UTF-8 bytes, not its code page byte.
  return {s.begin(), s.end()};
}

// Repeats a whole string rather than one char, so it also works for characters of several UTF-8
// bytes and for complete lines.
std::string Repeat(const std::string& s, unsigned n) {
  std::string out;
  for (unsigned i = 0; i < n; ++i) out += s;
  return out;
}

struct TextCase {
  // A C string ends at its first zero byte, so a case that needs byte 0 in the line writes it as
  // {x00}.
  const char* source;
  Bytes bytes;
};

class TextLineConversion : public testing::TestWithParam<TextCase> {};

TEST_P(TextLineConversion, GivesTheLinesBytes) {
  BindOutcome o = BindText(GetParam().source);
  // Messages include warnings, so a case that merely warns fails too.
  EXPECT_EQ(o.messages, "");
  // Each source here must make exactly one line, and the check guards the index below. A lone line
  // feed is one empty line, and a last line without a line feed still counts.
  ASSERT_EQ(o.source.lines.size(), 1u);
  EXPECT_EQ(o.source.lines[0].bytes, GetParam().bytes);
}

// Inline codes become single bytes: {b} is 6 and {/b} is 5, {i} and {/i} are 16 and 17, {u} and
// {/u} are 3 and 4. A doubled brace gives one plain brace, so "{{b}" is the text "{b}". A doubled
// @ gives one @ at the start of a line, while a space before @ makes it ordinary text. A leading
// byte order mark is dropped, and a no-break space becomes a plain space.
INSTANTIATE_TEST_SUITE_P(
    InlineCodesAndCharacters, TextLineConversion,
    testing::Values(
        TextCase{"{b}x{/b}", B({6, 'x', 5})}, TextCase{"{i}{/i}{u}{/u}", B({16, 17, 3, 4})},
        TextCase{"a{~}b", B({'a', 126, 'b'})},
        TextCase{"{x00}{x1f}{xFF}{x7F}", B({0, 31, 255, 127})}, TextCase{"{x03}{x09}", B({3, 9})},
        TextCase{"{{b}", FromText("{b}")}, TextCase{"a}b", FromText("a}b")},
        TextCase{"\tx", B({9, 'x'})}, TextCase{"☺☻♂", B({1, 2, 11})},
        TextCase{"⌂é─│┼█", B({127, 130, 196, 179, 197, 219})}, TextCase{"@@at", FromText("@at")},
        TextCase{"@@", FromText("@")}, TextCase{" @x", FromText(" @x")},
        TextCase{"trailing  ", FromText("trailing  ")}, TextCase{"\n", Bytes{}},
        TextCase{"\xEF\xBB\xBFno mark", FromText("no mark")},
        TextCase{"“Yes”—he said…", FromText("\"Yes\"--he said...")},
        TextCase{"a\xC2\xA0"
                 "b",
                 FromText("a b")}));

TEST(SourceParser, TypographicReplacementsAreCounted) {
  BindOutcome o = BindText("“a” – b…\n@title ‘t’\nc\n");
  // Four replacements in the line (two quotes, the dash, the ellipsis) and two in the title make
  // 6. The ellipsis counts once although it becomes three characters.
  EXPECT_EQ(o.source.counts.plainForms, 6u);
  EXPECT_EQ(o.statistics.counts.plainForms, 6u);
}

TEST(SourceParser, LinesEndInLfOrCrLfAndTheLastNeedsNoEnd) {
  // The carriage return before a line feed belongs to the line end, so it must not appear in the
  // bytes of the first line.
  BindOutcome o = BindText("one\r\ntwo\n\nfour");
  ASSERT_EQ(o.source.lines.size(), 4u);
  EXPECT_EQ(o.source.lines[0].bytes, FromText("one"));
  EXPECT_EQ(o.source.lines[1].bytes, FromText("two"));
  EXPECT_EQ(o.source.lines[2].bytes, Bytes{});
  EXPECT_EQ(o.source.lines[3].bytes, FromText("four"));
  EXPECT_EQ(o.source.lines[3].sourceLine, 4u);
}

TEST(SourceParser, DirectivesSetTheHeader) {
  BindOutcome o = BindText(
      "@# a comment\n@title The {{Book}\n@margin 79\n@scheme 18\n@menu-style 3\n"
      "@heading First\n@heading  Second\n@info Box line\n@info\n@output file\n"
      "@compressed no\nbefore\n@section Start\nline 2\nline 3\n@section Later ─\nline 4\n");
  // Every line is wider than the one column the margin leaves: warnings only.
  ASSERT_FALSE(o.diagnostics.HasErrors()) << o.messages;
  // The header is read from the bound image, so there must be one before the checks below mean
  // anything.
  ASSERT_TRUE(o.written);
  ManuscriptHeader h = o.header();
  EXPECT_EQ(ToStdString(h.title()), "The {Book}");
  EXPECT_EQ(h.leftMargin(), 79);
  EXPECT_EQ(h.schemeNumber(), 18);
  EXPECT_EQ(h.menuStyle(), 3);
  ASSERT_EQ(h.headingCount(), 2);
  EXPECT_EQ(ToStdString(h.headingLine(1)), "First");
  // One space separates a directive from its text and is dropped; further spaces are kept, which
  // lets a heading be indented.
  EXPECT_EQ(ToStdString(h.headingLine(2)), " Second");
  ASSERT_EQ(h.infoCount(), 2);
  EXPECT_EQ(ToStdString(h.infoLine(1)), "Box line");
  // An @info without text still takes a place, as an empty line in the box.
  EXPECT_EQ(ToStdString(h.infoLine(2)), "");
  EXPECT_EQ(h.outputPermissions(), 2);
  EXPECT_EQ(h.compressed(), 0);
  EXPECT_EQ(h.lineCount(), 4);
  ASSERT_EQ(h.sectionCount(), 2);
  EXPECT_EQ(h.menuCount(), 2);
  EXPECT_EQ(h.sectionFirstLine(1), 2);
  EXPECT_EQ(h.sectionFirstLine(2), 4);
  EXPECT_EQ(ToStdString(h.menuTitle(1)), "Start");
  // Menu titles are converted like text lines: the box-drawing dash is one byte, C4, in code page
  // 437.
  EXPECT_EQ(ToStdString(h.menuTitle(2)), "Later \xC4");
}

// The values without directives are: no title, margin 0, scheme 0, menu style 1, printing and
// writing to file both allowed, and compressed text.
TEST(SourceParser, DefaultsWithoutDirectives) {
  BindOutcome o = BindText("only text\n");
  ASSERT_TRUE(o.written);
  ManuscriptHeader h = o.header();
  EXPECT_EQ(h.title().length, 0);
  EXPECT_EQ(h.leftMargin(), 0);
  EXPECT_EQ(h.schemeNumber(), 0);
  EXPECT_EQ(h.menuStyle(), 1);
  EXPECT_EQ(h.outputPermissions(), 3);
  EXPECT_EQ(h.compressed(), 1);
  EXPECT_EQ(h.sectionCount(), 0);
}

TEST(SourceParser, OutputWordsGiveTheirPermissions) {
  // The value combines two permissions: 1 for printing and 2 for writing to a file, so "both" is 1
  // + 2 = 3.
  const std::pair<const char*, uint8_t> cases[] = {
      {"none", 0}, {"print", 1}, {"file", 2}, {"both", 3}};
  for (auto [word, value] : cases) {
    BindOutcome o = BindText(std::string("@output ") + word + "\nx\n");
    EXPECT_EQ(o.header().outputPermissions(), value) << word;
  }
}

// One broken rule per case, and the exact start of its message.
struct ErrorCase {
  std::string name;
  std::string source;
  // Begins with the source name, line and column, so a case also fails when the right message is
  // given at the wrong place.
  std::string message;
};

class SourceErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(SourceErrors, AreReportedAtTheirPlace) {
  BindOutcome o = BindText(GetParam().source);
  EXPECT_TRUE(o.diagnostics.HasErrors());
  // Searches for the expected text among all messages, so a case still passes if the same source
  // draws others as well.
  EXPECT_NE(o.messages.find(GetParam().message), std::string::npos) << "messages:\n" << o.messages;
}

std::vector<ErrorCase> ErrorCases() {
  std::string manySections;
  for (unsigned k = 1; k <= 57; ++k) manySections += "@section S" + std::to_string(k) + "\nx\n";
  // A length error points at the first character that does not fit. "@title " fills columns 1 to
  // 7, so the 31st letter is in column 38. Columns count source characters, but lengths count
  // converted ones: 29 é and two ellipses make 29 + 3 + 3 = 35, and the first ellipsis, in column
  // 37, is the one that passes 30. A missing value is reported just past the directive, so
  // "@scheme" gives column 8.
  return {
      {"TitleTooLong", "@title " + Repeat("t", 31) + "\nx\n",
       "src:1:38: title is 31 characters long; at most 30 fit"},
      {"TitleCountsConvertedCharacters", "@title " + Repeat("é", 29) + "……\nx\n",
       "src:1:37: title is 35 characters long"},
      {"HeadingTooLong", "@heading " + Repeat("h", 41) + "\nx\n",
       "src:1:50: heading is 41 characters long; at most 40 fit"},
      {"MenuTitleTooLong", "@section " + Repeat("m", 41) + "\nx\n",
       "src:1:50: menu title is 41 characters long; at most 40 fit"},
      {"InfoLineTooLong", "@info " + Repeat("i", 59) + "\nx\n",
       "src:1:65: info line is 59 characters long; at most 58 fit"},
      {"TooManyHeadings", Repeat("@heading h\n", 4) + "x\n",
       "src:4:1: too many headings (at most 3)"},
      {"TooManyInfoLines", Repeat("@info i\n", 11) + "x\n",
       "src:11:1: too many info lines (at most 10)"},
      {"TooManySections", manySections, "src:113:1: too many sections (at most 56)"},
      {"MarginOutOfRange", "@margin 80\nx\n", "src:1:9: margin 80 is out of range (0 to 79)"},
      {"SchemeOutOfRange", "@scheme 19\nx\n", "src:1:9: scheme 19 is out of range (0 to 18)"},
      {"MenuStyleZero", "@menu-style 0\nx\n", "src:1:13: menu-style 0 is out of range (1 to 3)"},
      {"MenuStyleFour", "@menu-style 4\nx\n", "src:1:13: menu-style 4 is out of range (1 to 3)"},
      {"MarginNotANumber", "@margin -1\nx\n", "src:1:9: @margin takes a whole number, 0 to 79"},
      {"SchemeMissing", "@scheme\nx\n", "src:1:8: @scheme takes a whole number, 0 to 18"},
      {"OutputWord", "@output all\nx\n", "src:1:9: @output takes none, print, file or both"},
      {"CompressedWord", "@compressed maybe\nx\n", "src:1:13: @compressed takes yes or no"},
      {"UnknownDirective", "x\n@colour 3\n", "src:2:1: unknown directive @colour"},
      {"BareAt", "@\nx\n", "src:1:1: unknown directive @"},
      {"UnknownInlineCode", "ab{bold}c\n", "src:1:3: unknown inline code {bold}"},
      {"RawByteNeedsTwoHexDigits", "{x4}\n", "src:1:1: unknown inline code {x4}"},
      {"RawByteNotHex", "{x0G}\n", "src:1:1: unknown inline code {x0G}"},
      {"RawLineEnd", "ab{x0D}\n", "src:1:3: {x0D} is the line end, which no line can hold"},
      {"UnclosedInlineCode", "é{b\n", "src:1:2: \"{\" starts an inline code that is never closed"},
      {"NoCodePageForm", "a \x01 b\n", "src:1:3: U+0001 has no form in code page 437"},
      {"ControlCharacter", "a\x07\n", "src:1:2: U+0007 has no form in code page 437"},
      {"InvalidUtf8", "ab\xFFz\n", "src:1:3: invalid UTF-8 byte sequence"},
      {"CarriageReturnInsideALine", "ab\rcd\n", "src:1:3: a carriage return inside a line"},
      {"EmptySource", "", "src:1:1: the source has no text lines at all"},
      {"OnlyDirectives", "@title T\n@# nothing else\n",
       "src:1:1: the source has no text lines at all"},
      {"SectionWithoutText", "x\n@section End\n", "src:2:1: @section has no text line after it"},
      {"SectionAfterSection", "@section A\n@section B\nx\n",
       "src:2:1: @section follows the @section of line 1 with no text line between"},
  };
}

INSTANTIATE_TEST_SUITE_P(EveryLimit, SourceErrors, testing::ValuesIn(ErrorCases()),
                         [](const auto& param_info) { return param_info.param.name; });

// The glyph of a byte that stored text reads as a code can never be that
// byte; it travels on another, as one of the book's own glyphs. A setting
// given on the command line has no book to carry it and is refused.
TEST(SourceParser, EachCodeGlyphTravelsOnAByteOfItsOwn) {
  // Code page 437 puts these eight at bytes 3, 4, 5, 6, 9, 13, 16 and 17, which stored text uses
  // for underline, bold, the tab, the line end and italics.
  const char32_t glyphs[] = {U'♥', U'♦', U'♣', U'♠', U'○', U'♪', U'►', U'◄'};
  for (char32_t glyph : glyphs) {
    const std::string text = EncodeUtf8(glyph);
    SCOPED_TRACE(text);
    // The glyph appears in a line and in a title, and both must get the same byte, since the book
    // has one set of glyphs.
    BindOutcome o = BindText("a" + text + "\n@title " + text + "\n");
    EXPECT_FALSE(o.diagnostics.HasErrors()) << o.messages;
    ASSERT_EQ(o.source.lines[0].bytes.size(), 2u);
    // The test does not fix which byte is chosen; it looks the byte up in the line and asks the
    // glyph table what it shows.
    const uint8_t byte = o.source.lines[0].bytes[1];
    EXPECT_EQ(o.source.glyphs[byte].character, glyph);
    EXPECT_EQ(o.source.title, std::string(1, static_cast<char>(byte)));
    Diagnostics diagnostics;
    ConvertSourceText(text, 1, 1, TextKind::kArgument, diagnostics);
    // Stops the test here if nothing was reported, as the next line reads the first item.
    ASSERT_TRUE(diagnostics.HasErrors());
    EXPECT_NE(diagnostics.items[0].message.find("can never be shown"), std::string::npos);
  }
}

TEST(SourceParser, TooManyLines) {
  // Empty lines count towards the limit like any others, so bare line feeds are enough to reach
  // it.
  BindOutcome fits = BindText(Repeat("\n", 16800));
  EXPECT_FALSE(fits.diagnostics.HasErrors()) << fits.messages;
  EXPECT_TRUE(fits.written);
  EXPECT_EQ(fits.header().lineCount(), 16800);

  BindOutcome over = BindText("@title many\n" + Repeat("\n", 16801));
  EXPECT_FALSE(over.written);
  EXPECT_NE(over.messages.find("src:16802:1: too many lines: the source has 16,801 text lines and "
                               "at most 16,800 fit"),
            std::string::npos)
      << over.messages;
}

// Uncompressed lines of 99 characters take 100 bytes each with their end.
TEST(SourceParser, TextTooLongSaysByHowManyBytes) {
  std::string line = Repeat("x", 99) + "\n";
  // 645 lines of 100 bytes make 64,500, and the last line adds 11 letters and its end, 12 bytes:
  // 64,512, exactly the size of the block. Compression is off so that the sum depends on nothing
  // but the text.
  BindOutcome exact = BindText("@compressed no\n" + Repeat(line, 645) + Repeat("y", 11) + "\n");
  EXPECT_FALSE(exact.diagnostics.HasErrors()) << exact.messages;  // wide lines are warnings
  EXPECT_TRUE(exact.written);
  EXPECT_EQ(exact.statistics.tally.storedBytes, 64512u);

  BindOutcome over = BindText("@compressed no\n" + Repeat(line, 646));
  EXPECT_FALSE(over.written);
  EXPECT_NE(over.messages.find("src:647:1: text too long: the stored text needs 64,600 bytes, "
                               "over by 88 bytes of the 64,512-byte text block"),
            std::string::npos)
      << over.messages;
}

TEST(SourceParser, LiteralTildeWarnsButBinds) {
  BindOutcome o = BindText("a~b\n{~}\n@title ~t\nc\n");
  EXPECT_FALSE(o.diagnostics.HasErrors());
  EXPECT_TRUE(o.written);
  // The line and the title each hold a literal tilde, yet the book gets a single warning, at the
  // first of them. The {~} code is deliberate use and does not set it off.
  EXPECT_EQ(o.diagnostics.WarningCount(), 1u);
  EXPECT_NE(o.messages.find("src:1:2: warning: a literal \"~\" is never shown, written or printed"),
            std::string::npos)
      << o.messages;
  // The warning changes nothing in the text: the tilde stays among the stored bytes.
  EXPECT_EQ(o.source.lines[0].bytes, FromText("a~b"));
  EXPECT_FALSE(o.source.tildesShown);
}

// @tildes shown makes "~" an ordinary character of the whole book, lines
// above it included: no warning, and it takes its column.
TEST(SourceParser, TildesShownIsABookProperty) {
  // With the tilde this line is 2 + 79 = 81 columns wide, one more than the page. With the tilde
  // hidden it is 80 and fits, so each setting gives one warning, but for a different reason.
  const std::string wide = "a~" + std::string(79, 'x') + "\n";
  BindOutcome shown = BindText(wide + "@tildes shown\n");
  EXPECT_EQ(shown.diagnostics.WarningCount(), 1u) << shown.messages;  // the line is 81 wide
  EXPECT_NE(shown.messages.find("the line is 81 columns wide"), std::string::npos);
  EXPECT_TRUE(shown.source.tildesShown);
  BindOutcome hidden = BindText(wide + "@tildes hidden\n");
  EXPECT_EQ(hidden.diagnostics.WarningCount(), 1u) << hidden.messages;  // the tilde's warning
  EXPECT_FALSE(hidden.source.tildesShown);
  // A missing word, an unknown word and a repeated directive are errors, the last even though both
  // give the same value.
  for (const char* bad : {"@tildes\n", "@tildes maybe\n", "@tildes shown\n@tildes shown\n"}) {
    SCOPED_TRACE(bad);
    // The text line is added so that the source is not refused for having no text at all.
    EXPECT_TRUE(BindText(bad + std::string("text\n")).diagnostics.HasErrors());
  }
}

// Without @wrap, a line whose plain text would pass 255 characters is an
// error at the character where it would be cut.
struct LongLineCase {
  std::string name;
  std::string line;
  std::string error;  // empty: the line binds as it is
};

class LongLines : public testing::TestWithParam<LongLineCase> {};

TEST_P(LongLines, PastTheCutAreErrorsAtTheirColumn) {
  const LongLineCase& c = GetParam();
  BindOutcome o = BindText(c.line + "\n");
  if (c.error.empty()) {
    // A line of 255 characters is still wider than the page, so warnings are expected here and
    // just errors are ruled out.
    EXPECT_FALSE(o.diagnostics.HasErrors()) << o.messages;
    ASSERT_EQ(o.source.lines.size(), 1u);
    EXPECT_TRUE(o.written);
  } else {
    // Fails only if the line was bound with no error reported; the message check below then
    // settles which error it was.
    EXPECT_FALSE(o.written && !o.diagnostics.HasErrors());
    EXPECT_NE(o.messages.find(c.error), std::string::npos) << o.messages;
  }
}

// A tab counts eight characters and an inline code one. 32 tabs make 256, so the last tab passes
// the limit. After 250 letters a tab would fill places 251 to 258, so the cut comes before it, at
// column 251. Each "{b}a{/b}" expands to 3 characters from 8 source columns: 85 of them make
// exactly 255 and end at column 680, so the error is at column 681.
INSTANTIATE_TEST_SUITE_P(
    Cases, LongLines,
    testing::Values(
        LongLineCase{"Exactly255", Repeat("a", 255), ""},
        LongLineCase{"Plain300", Repeat("a", 300),
                     "src:1:256: the line expands to 300 characters and would be cut here, at 255"},
        LongLineCase{"TabsCountEight", Repeat("\t", 32),
                     "src:1:32: the line expands to 256 characters"},
        LongLineCase{"TabThatWouldStraddle", Repeat("a", 250) + "\tb",
                     "src:1:251: the line expands to 259 characters"},
        LongLineCase{"CodesCountOne", Repeat("{b}a{/b}", 86),
                     "src:1:681: the line expands to 258 characters"},
        LongLineCase{"ColumnCountsCharactersNotBytes", Repeat("é", 256),
                     "src:1:256: the line expands to 256 characters"}),
    [](const auto& param_info) { return param_info.param.name; });

}  // namespace
