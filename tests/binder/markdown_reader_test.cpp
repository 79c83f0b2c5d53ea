// Markdown sources: each fixture with the manuscript lines it must give
// (written in the native inline notation, {b} for bold and so on), the
// sections and settings it makes, and every fault at its line and column.
#include "binder/markdown_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "binder/book_source.h"
#include "binder/image_writer.h"
#include "binder/paragraph_fill.h"
#include "binder/source_extractor.h"
#include "tests/binder/binder_fixture.h"

namespace {

// What one read of a Markdown text gives. The book and the diagnostics come from the reader;
// messages and lines are derived from them by Read as plain strings, so that a test can compare
// them directly and print them when it fails.
struct MarkdownOutcome {
  BoundSource book;
  Diagnostics diagnostics;
  std::string messages;
  std::vector<std::string> lines;
};

// The messages are formatted under the name "md", so an expected place reads "md:line:column".
// SourceTextOf turns a line's bytes back into the native notation, which is where the {b} and {i}
// in the expected lines come from. One string is pushed for each book line, so an index such as a
// section's firstLine is good for both o.lines and o.book.lines.
MarkdownOutcome Read(const std::string& markdown, const SourceOptions& options = {}) {
  MarkdownOutcome o;
  o.book = ReadBookSource(markdown, SourceKind::kMarkdown, options, o.diagnostics);
  o.messages = FormatDiagnostics("md", o.diagnostics);
  for (const SourceTextLine& line : o.book.lines)
    o.lines.push_back(SourceTextOf(line.bytes, false));
  return o;
}

// The piece is repeated as a whole string, so a character of several bytes such as "═" comes out
// intact, and n counts characters then, not bytes. With n at 0 the result is empty.
std::string Repeat(const std::string& s, unsigned n) {
  std::string out;
  for (unsigned i = 0; i < n; ++i) out += s;
  return out;
}

// The name becomes part of the test's name, so it must be unique in its suite and made of letters,
// digits and underscores, or GoogleTest refuses it.
struct LinesCase {
  std::string name;
  std::string markdown;
  unsigned width;  // 0: the page
  std::vector<std::string> lines;
};

// The fixture is empty because the parameter carries the whole case. The positions test uses a
// class of the same name; this one stays apart from it by being in the unnamed namespace.
class MarkdownLines : public testing::TestWithParam<LinesCase> {};

TEST_P(MarkdownLines, GiveTheirManuscriptLines) {
  SourceOptions options;
  // A width of 0 is never handed on: the option stays unset, and the reader then fills to the
  // page.
  if (GetParam().width != 0) options.width = GetParam().width;
  MarkdownOutcome o = Read(GetParam().markdown, options);
  // Warnings are let through here, so a case that draws one still passes as long as its lines are
  // right. The messages are printed with a failure of either check.
  EXPECT_FALSE(o.diagnostics.HasErrors()) << o.messages;
  EXPECT_EQ(o.lines, GetParam().lines) << o.messages;
}

// Twenty characters of three bytes each: 60 bytes, but 20 columns, the width of the thematic break
// case.
const std::string kRule20 = Repeat("─", 20);

// Widths count columns on the page, where inline marks take none. In EmphasisAcrossAFilledBreak
// "plain bold words" is exactly 16 wide and stays on one line; the bold is closed at the break and
// opened again on the next line. "run on and on" is 13, and " end" would make it 17, so "end" goes
// below. In TableCellsFilledToFit the frame and the narrow column leave 12 columns for text: "one
// two" is 7, and " three" would make it 13.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, MarkdownLines,
    testing::Values(
        LinesCase{"ParagraphsFilledWithABlankBetween",
                  "one two three\nfour five six seven\n\nnext paragraph\n",
                  20,
                  {"one two three four", "five six seven", "", "next paragraph"}},
        LinesCase{"FirstLevelHeadingHasARule",
                  "# Title\n\ntext\n",
                  20,
                  {"{b}Title{/b}", Repeat("═", 20), "", "text"}},
        LinesCase{"OtherHeadingsOnlyEmphasis",
                  "## Sub *part*\ntext\n",
                  20,
                  {"{b}Sub part{/b}", "", "text"}},
        LinesCase{"EmphasisAcrossAFilledBreak",
                  "plain **bold words run on and on** end\n",
                  16,
                  {"plain {b}bold words{/b}", "{b}run on and on{/b}", "end"}},
        LinesCase{"EmphasisKinds",
                  "*it* **bo** `co de` ~~st~~\n",
                  0,
                  {"{i}it{/i} {b}bo{/b} {u}co de{/u} [-st-]"}},
        // Struck text reads struck out, never as emphasis.
        LinesCase{"StruckText",
                  "~~mostly~~ accurate, **~~a b~~**\n",
                  0,
                  {"[-mostly-] accurate, {b}[-a b-]{/b}"}},
        LinesCase{"TaskListItems",
                  "- [ ] todo and\n  more\n- [x] done\n1. [X] first\n",
                  14,
                  {"∙ [ ] todo and", "      more", "∙ [x] done", "", "1. [x] first"}},
        // Notes at the end of the section that first refers to them, in
        // the order of their numbers; a note's own reference follows it.
        LinesCase{"FootnotesAtTheEndOfTheirSection",
                  "# A\n\nText[^n] and[^b] again[^n].\n\n## B\n\nmore[^c]\n\n"
                  "[^n]: The *note*\n    goes on.\n[^b]: Two[^d].\n[^d]: Four.\n[^c]: Three.\n"
                  "[^x]: Never referred to.\n",
                  30,
                  {"{b}A{/b}", Repeat("═", 30), "", "Text[1] and[2] again[1].", "",
                   "[1] The {i}note{/i} goes on.", "", "[2] Two[3].", "", "[3] Four.", "",
                   "{b}B{/b}", "", "more[4]", "", "[4] Three."}},
        LinesCase{"EmphasisDoesNotNest", "**a *b* c**\n", 0, {"{b}a b c{/b}"}},
        LinesCase{"HardBreak", "one  \ntwo\\\nthree\n", 0, {"one", "two", "three"}},
        LinesCase{"LinksShowTheirAddress",
                  "[text](http://x.org/a) <http://y.org> [here](#anchor) www.z.org ![alt](p.png)\n",
                  0,
                  {"text (http://x.org/a) http://y.org here www.z.org alt"}},
        // Relative addresses mean nothing in a book; absolute ones show
        // when they say more; a link's word keeps its letters.
        LinesCase{"OnlyAbsoluteAddressesShow",
                  "[fs](fs.md#x) [Buffer][]s, [mail](mailto:a@b.org) [a@b.org](mailto:a@b.org) "
                  "[ftp](FTP://f.org/) [site](https://site.org/) "
                  "[run](javascript:x)\n\n[Buffer]: buffer.md\n",
                  0,
                  {"fs Buffers, mail (a@b.org) a@b.org ftp (FTP://f.org/) site (https://site.org/)",
                   "run"}},
        LinesCase{"AddressAfterTheWholeWord",
                  "**[Buffer](https://b.org)s** and\n[x](https://x.org)\ny\n",
                  0,
                  {"{b}Buffers{/b} (https://b.org) and x (https://x.org) y"}},
        LinesCase{"BulletListWithHangingIndent",
                  "- one two three four\n- five\n",
                  12,
                  {"∙ one two", "  three four", "∙ five"}},
        LinesCase{
            "NestedLists", "- a\n  - b\n    1. c\n- d\n", 0, {"∙ a", "  - b", "    1. c", "∙ d"}},
        LinesCase{"LooseListHasBlanksBetweenItems", "- a\n\n- b\n", 0, {"∙ a", "", "∙ b"}},
        LinesCase{"NumbersAreRightAligned",
                  "9. nine\n10. ten ten ten\n",
                  10,
                  {" 9. nine", "10. ten", "    ten", "    ten"}},
        LinesCase{"ParenthesisNumbers", "3) c\n4) d\n", 0, {"3) c", "4) d"}},
        LinesCase{"QuoteHasABar",
                  "> quoted words here\n>\n> more\n\nafter\n",
                  13,
                  {" │ quoted", " │ words here", " │", " │ more", "", "after"}},
        LinesCase{"ThematicBreak", "a\n\n---\n\nb\n", 20, {"a", "", kRule20, "", "b"}},
        LinesCase{"CodeBlockVerbatimWithTabsExpanded",
                  "```\nx\ty\n  keep   spaces\n```\n",
                  10,
                  {"    x       y", "      keep   spaces"}},
        LinesCase{"IndentedCodeBlock", "para\n\n    code line\n", 0, {"para", "", "    code line"}},
        LinesCase{"TableDrawnAndAligned",
                  "| L | C | R |\n|:--|:-:|--:|\n| a | bb | c |\n| dddd | e | **ff** |\n",
                  0,
                  {"┌──────┬────┬────┐", "│ L    │ C  │  R │", "╞══════╪════╪════╡",
                   "│ a    │ bb │  c │", "│ dddd │ e  │ {b}ff{/b} │", "└──────┴────┴────┘"}},
        // A wide column's text is filled inside it so that the table fits;
        // the narrow column stays whole.
        LinesCase{"TableCellsFilledToFit",
                  "| k | text |\n|---|---|\n| a | one two three four five six |\n",
                  20,
                  {"┌───┬──────────────┐", "│ k │ text         │", "╞═══╪══════════════╡",
                   "│ a │ one two      │", "│   │ three four   │", "│   │ five six     │",
                   "└───┴──────────────┘"}},
        LinesCase{"BreakInACell",
                  "| a | b |\n|---|---|\n| one<br>two | x<BR />y |\n",
                  0,
                  {"┌─────┬───┐", "│ a   │ b │", "╞═════╪═══╡", "│ one │ x │", "│ two │ y │",
                   "└─────┴───┘"}},
        LinesCase{
            "CodeInAListItem", "- item\n\n  ```\n  code\n  ```\n", 0, {"∙ item", "", "      code"}},
        LinesCase{"HtmlCommentsLeaveNothing", "a\n\n<!-- note -->\n\nb\n", 0, {"a", "", "b"}},
        LinesCase{"EntitiesAndEscapes", "&amp; \\*not\\* &eacute;\n", 0, {"& *not* é"}}),
    [](const auto& param_info) { return param_info.param.name; });

// A sentence in a cell no longer makes the table wider than the page: only
// one with too many columns to fit even filled is drawn wider, with one
// warning that names its widest row.
TEST(MarkdownReader, TablesFitThePageUnlessTheirColumnsCannot) {
  // The cell holds 60 words of five columns, blanks included, about 300 columns of text, yet it
  // must be filled to fit without even a warning.
  MarkdownOutcome sentence = Read("# X\n\n|a|b|\n|-|-|\n|" + Repeat("word ", 60) + "|b|\n");
  EXPECT_FALSE(sentence.diagnostics.HasErrors()) << sentence.messages;
  EXPECT_EQ(sentence.diagnostics.WarningCount(), 0u) << sentence.messages;
  // The book's own bytes are measured, not o.lines, where written marks such as {b} would count as
  // columns.
  for (const SourceTextLine& line : sentence.book.lines) EXPECT_LE(DisplayWidth(line.bytes), 80u);

  std::string columns = "|" + Repeat(" column |", 12) + "\n|" + Repeat("-|", 12) + "\n|" +
                        Repeat(" c |", 12) + "\n|" + Repeat(" longerword |", 12) + "\n";
  MarkdownOutcome many = Read("text\n\n" + columns);
  EXPECT_FALSE(many.diagnostics.HasErrors()) << many.messages;
  EXPECT_EQ(many.diagnostics.WarningCount(), 1u) << many.messages;
  EXPECT_NE(many.messages.find("md:6:1: warning: the table has too many columns to fit in 80 "
                               "columns even with its cells filled, this row the widest; it is "
                               "157 columns wide"),
            std::string::npos)
      << many.messages;
}

// A line too long for a line never refuses a Markdown book: it goes on in
// the lines below behind "» ", every character kept, blanks included.
TEST(MarkdownReader, LongLinesGoOnBehindAContinuationMark) {
  // Every seventh piece, starting with the first, ends in two blanks instead of one, so a cut that
  // dropped or merged blanks would show when the lines are joined again. The result is 120 * 3 +
  // 18 = 378 characters, too long for one line of 255.
  std::string code;
  for (int i = 0; i < 120; ++i) code += "ab" + std::string(i % 7 == 0 ? 2 : 1, ' ');
  // Two separate lines are too long, the quoted code and the single word of 600 letters, and there
  // is one warning for each of them, however many lines it is carried on into.
  MarkdownOutcome o = Read("> ```\n> " + code + "\n> ```\n\n" + Repeat("w", 600) + "\n");
  EXPECT_FALSE(o.diagnostics.HasErrors()) << o.messages;
  EXPECT_EQ(o.diagnostics.WarningCount(), 2u) << o.messages;
  std::string joined, word;
  for (const std::string& line : o.lines) {
    // This is a loose bound in bytes of UTF-8, where box characters take three. The exact limit of
    // 255 is checked on the book's own bytes at the end of the test.
    EXPECT_LE(line.size(), 255u * 3);
    // The offsets below are bytes. The blank, the three-byte bar and five blanks make 9; a
    // continuation line has "» ", another 3 bytes, after them, so its text starts at 12. The
    // search looks no further than byte 12, so it sees the mark in front and not one in the text.
    if (line.rfind(" │     ", 0) == 0) {
      // Behind the quote's bar and the code's indent.
      joined += line.substr(line.rfind("» ", 12) == std::string::npos ? 9 : 12);
    } else if (line.rfind("w", 0) == 0 || line.rfind("» w", 0) == 0) {
      // The first line of the word starts with its own letter; the later ones lose the three bytes
      // of "» ".
      word += line.substr(line[0] == 'w' ? 0 : 3);
    }
  }
  // The code ends in blanks, and those at the very end of a line are not kept, so they are taken
  // off before comparing. Blanks inside the line must survive.
  std::string trimmed = code.substr(0, code.find_last_not_of(' ') + 1);
  EXPECT_EQ(joined, trimmed);
  EXPECT_EQ(word, Repeat("w", 600));
  // Words near the cut go on whole.
  MarkdownOutcome words = Read("```\n" + Repeat("word ", 60) + "\n```\n");
  // The 300 characters break between two words. Behind an indent of 4, fifty words with their
  // blanks between take 249, which makes 253; a further " word" would make 258, over 255. The
  // blank at the cut is carried to the next line, which is why two blanks follow the mark there.
  ASSERT_EQ(words.lines.size(), 2u);
  EXPECT_EQ(words.lines[0], "    " + Repeat("word ", 50).substr(0, 249));
  EXPECT_EQ(words.lines[1], "    »  " + Repeat("word ", 10).substr(0, 49));
  for (const SourceTextLine& line : o.book.lines) EXPECT_LE(ExpandedLength(line.bytes), 255u);
}

// A long run of blanks inside a long line is carried on like any other
// text; cutting it never leaves a line as long as the one it came from.
TEST(MarkdownReader, ALongRunOfBlanksInALongLineGoesOnToo) {
  // There is no word boundary to cut at within reach, only blanks. If the cut moved back to the
  // "x", the rest would be as long as before and the carrying on would never finish.
  const std::string code = "x" + std::string(600, ' ') + "y";
  MarkdownOutcome o = Read("```\n" + code + "\n```\n");
  EXPECT_FALSE(o.diagnostics.HasErrors()) << o.messages;
  EXPECT_EQ(o.diagnostics.WarningCount(), 1u) << o.messages;
  ASSERT_GE(o.lines.size(), 2u);
  // The 602 characters and the indent need three lines of at most 255. The test allows one more,
  // so it does not depend on exactly where the cuts fall, but a line for every few blanks would
  // fail.
  EXPECT_LE(o.lines.size(), 4u);
  EXPECT_EQ(o.lines.front().substr(0, 5), "    x");
  EXPECT_EQ(o.lines.back().back(), 'y');
  for (const SourceTextLine& line : o.book.lines) EXPECT_LE(ExpandedLength(line.bytes), 255u);
}

// A fence whose info string starts with the word "wide" holds lines wider
// than the page on purpose: they are kept whole, and not warned about.
TEST(MarkdownReader, AFenceMarkedWideIsNotWarnedAbout) {
  // Behind the indent of 4 this is 94 columns: wider than the page of 80, so it can be warned
  // about, but below 255, so it is not cut and no other warning mixes in.
  const std::string wide = Repeat("c", 90);
  const struct {
    const char* fence;
    bool warned;
  } cases[] = {
      {"```wide", false},     {"~~~ wide shift it sideways", false},
      {"```", true},          {"```wider", true},
      {"```text wide", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fence);
    // A fence is closed only by its own character, so the closing line is built from the first
    // character of the opening one.
    const std::string closing = std::string(3, c.fence[0]);
    MarkdownOutcome o = Read(std::string(c.fence) + "\n" + wide + "\n" + closing + "\n");
    EXPECT_FALSE(o.diagnostics.HasErrors()) << o.messages;
    EXPECT_EQ(o.diagnostics.WarningCount(), c.warned ? 1u : 0u) << o.messages;
    // The mark only silences the warning. The line is kept whole whether or not it is there.
    EXPECT_EQ(o.lines, std::vector<std::string>{"    " + wide});
  }
}

// A further word needs five columns with its blank, so a line of page - 5 columns or less would
// have had room for one more. With no margin 16 words take 79 of 80 columns; with a margin of 10,
// 14 words take 69 of 70.
TEST(MarkdownReader, FillsToThePageLessTheMargin) {
  std::string words = Repeat("word ", 40);
  for (unsigned margin : {0u, 10u}) {
    MarkdownOutcome o = Read("<!-- @margin " + std::to_string(margin) + " -->\n\n" + words);
    ASSERT_GT(o.book.lines.size(), 1u) << o.messages;
    for (const SourceTextLine& line : o.book.lines)
      EXPECT_LE(DisplayWidth(line.bytes), 80 - margin);
    // The first line is as full as the page lets it be.
    EXPECT_GT(DisplayWidth(o.book.lines[0].bytes), 80 - margin - 5);
  }
}

// Text before the first heading belongs to no section, so "intro" adds none. Emphasis inside a
// heading is dropped both from its title and from its line, which is bold throughout. sourceLine
// is the heading's line in the Markdown, here 7, while firstLine is an index into the book's
// lines.
TEST(MarkdownReader, HeadingsAreSectionsAndTheFirstGivesTheTitle) {
  MarkdownOutcome o = Read("intro\n\n# The *Book*\n\ntext\n\n## Part two\n\nmore\n");
  EXPECT_EQ(o.messages, "");
  EXPECT_EQ(o.book.title, "The Book");
  ASSERT_EQ(o.book.sections.size(), 2u);
  EXPECT_EQ(o.book.sections[0].menuTitle, "The Book");
  EXPECT_EQ(o.lines[o.book.sections[0].firstLine], "{b}The Book{/b}");
  EXPECT_EQ(o.book.sections[1].menuTitle, "Part two");
  EXPECT_EQ(o.lines[o.book.sections[1].firstLine], "{b}Part two{/b}");
  EXPECT_EQ(o.book.lines[o.book.sections[1].firstLine].sourceLine, 7u);
}

TEST(MarkdownReader, OnlyTheHeadingLevelsThatFitBecomeSections) {
  std::string md;
  for (int i = 0; i < 20; ++i) md += "# A" + std::to_string(i) + "\n\n";
  for (int i = 0; i < 30; ++i) md += "## B" + std::to_string(i) + "\n\n";
  MarkdownOutcome fits = Read(md);
  EXPECT_EQ(fits.book.sections.size(), 50u);
  EXPECT_EQ(fits.diagnostics.WarningCount(), 0u) << fits.messages;

  for (int i = 0; i < 10; ++i) md += "### C" + std::to_string(i) + "\n\n";
  MarkdownOutcome over = Read(md);
  EXPECT_EQ(over.book.sections.size(), 50u);
  EXPECT_NE(over.messages.find("md:101:1: warning: the source has 60 headings for the 56 titles "
                               "a menu holds: the headings of level 2 and above start sections, "
                               "and 10 stay bold lines in the text"),
            std::string::npos)
      << over.messages;
  // The level-3 headings are still shown.
  EXPECT_NE(std::find(over.lines.begin(), over.lines.end(), "{b}C0{/b}"), over.lines.end());
}

// More headings of the highest level than a menu holds: 56 of them spread
// through the whole text, the first among them; the rest stay bold lines.
TEST(MarkdownReader, TooManyHeadingsOfOneLevelSpreadThroughTheText) {
  // With a single level there is no lower one to leave out, so the choice has to be made inside
  // it: 56 of the 80 are taken and 24 stay.
  std::string md;
  for (int i = 0; i < 80; ++i) md += "# Chapter " + std::to_string(i) + "\n\ntext\n\n";
  MarkdownOutcome o = Read(md);
  ASSERT_EQ(o.book.sections.size(), 56u) << o.messages;
  EXPECT_EQ(o.book.sections.front().menuTitle, "Chapter 0");
  EXPECT_EQ(o.book.sections.back().menuTitle, "Chapter 78");
  // No two chosen ones are more than two chapters apart.
  for (size_t k = 1; k < o.book.sections.size(); ++k) {
    // A chapter gives five lines: its title, the rule, a blank, the text and a blank. Ten lines
    // between two sections therefore mean that at most one chapter was skipped.
    size_t gap = o.book.sections[k].firstLine - o.book.sections[k - 1].firstLine;
    EXPECT_LE(gap, 2 * 5u) << k;
  }
  EXPECT_NE(o.messages.find("the 56 of level 1 that spread most evenly through the text start "
                            "sections, and 24 stay bold lines in the text"),
            std::string::npos)
      << o.messages;
  EXPECT_NE(std::find(o.lines.begin(), o.lines.end(), "{b}Chapter 1{/b}"), o.lines.end());
}

// A lone heading above all others names the document: the title, not a
// menu entry, unless the menu would otherwise have fewer than two.
TEST(MarkdownReader, ALoneTopHeadingIsTheTitleNotAMenuEntry) {
  // Sixty second-level headings are more than the menu holds, so there is a choice to make among
  // them too. The lone first-level heading takes no place in it, and the first entry is "Function
  // 0".
  std::string md = "# Ref\n\n";
  for (int i = 0; i < 60; ++i) md += "## Function " + std::to_string(i) + "\n\nText.\n\n";
  MarkdownOutcome o = Read(md);
  EXPECT_EQ(o.book.title, "Ref");
  ASSERT_EQ(o.book.sections.size(), 56u);
  EXPECT_EQ(o.book.sections.front().menuTitle, "Function 0");

  // Without "Ref" the menu still has three entries, so the heading stays out of it.
  MarkdownOutcome few = Read("# Ref\n\n## A\n\n### a1\n\n### a2\n");
  std::vector<std::string> titles;
  for (const SourceSection& s : few.book.sections) titles.push_back(s.menuTitle);
  EXPECT_EQ(titles, (std::vector<std::string>{"A", "a1", "a2"}));

  // Leaving "Ref" out would give a menu of one entry, so here it becomes a section as well as the
  // title.
  MarkdownOutcome two = Read("# Ref\n\n## Only\n");
  EXPECT_EQ(two.book.sections.size(), 2u);
}

// Link addresses never enter a menu title or the book's title.
TEST(MarkdownReader, TitlesAreTheHeadingsOwnText) {
  // The text behind the link stays in the title; only the address goes, although in running text
  // it would be shown. The headings are of the second level, so the title does not depend on there
  // being a first-level one.
  MarkdownOutcome o = Read(
      "## [3.4.0](https://github.com/x/y/compare/v3.3...v3.4.0) (2020-01-02)\n\n"
      "## [3.3.0](https://github.com/x/y/compare/v3.2...v3.3.0)\n");
  ASSERT_EQ(o.book.sections.size(), 2u);
  EXPECT_EQ(o.book.sections[0].menuTitle, "3.4.0 (2020-01-02)");
  EXPECT_EQ(o.book.title, "3.4.0 (2020-01-02)");
}

TEST(MarkdownReader, LongHeadingsAreCutAtAWordForTheMenuAndTheTitle) {
  // The same heading is cut twice, to different lengths. "over" ends at character 30, just what a
  // title holds, and "lazy" at 39; " dog" would take the menu title to 43. Each cut has its own
  // warning at the heading's place.
  MarkdownOutcome o = Read("# The quick brown fox jumps over the lazy dog again\n");
  EXPECT_EQ(o.book.sections[0].menuTitle, "The quick brown fox jumps over the lazy");
  EXPECT_EQ(o.book.title, "The quick brown fox jumps over");
  EXPECT_NE(o.messages.find("md:1:1: warning: the heading is 49 characters long; its menu title "
                            "is cut at a word to 39"),
            std::string::npos)
      << o.messages;
  EXPECT_NE(o.messages.find("md:1:1: warning: the title is taken from this heading, 49 "
                            "characters long, and cut at a word to 30; give the book a shorter "
                            "one with @title"),
            std::string::npos)
      << o.messages;
  // One word longer than the room is cut inside it.
  EXPECT_EQ(Read("# " + Repeat("x", 45) + "\n").book.title, Repeat("x", 30));
}

// The messages must be empty, so every directive here, the remark included, has to be accepted
// without a warning. An @info with nothing behind it gives an empty info line rather than being
// ignored.
TEST(MarkdownReader, SettingsComeFromTheCommentAndOptionsWin) {
  const std::string md =
      "<!--\n@title Set Title\n@margin 3\n@scheme 5\n@menu-style 2\n@heading Top\n@info One\n"
      "@info\n@output file\n@compressed no\n@# a remark\n-->\n\n# Heading\n\ntext\n";
  MarkdownOutcome o = Read(md);
  EXPECT_EQ(o.messages, "");
  EXPECT_EQ(o.book.title, "Set Title");
  EXPECT_EQ(o.book.leftMargin, 3);
  EXPECT_EQ(o.book.schemeNumber, 5);
  EXPECT_EQ(o.book.menuStyle, 2);
  EXPECT_EQ(o.book.headings, std::vector<std::string>{"Top"});
  EXPECT_EQ(o.book.infoLines, (std::vector<std::string>{"One", ""}));
  EXPECT_EQ(o.book.outputPermissions, 2);
  EXPECT_FALSE(o.book.compressed);
  EXPECT_EQ(o.lines.front(), "{b}Heading{/b}");  // the comment gives no line
  EXPECT_EQ(o.lines[1], Repeat("═", 77));        // the page less the margin

  SourceOptions options;
  options.settings.title = "Option";
  // The margin of 0 is a setting like any other and must win over the 3 in the comment; an option
  // taken as unset because it is zero would fail here. The rule under the heading shows the
  // effect, 80 wide instead of 77.
  options.settings.leftMargin = 0;
  // The option's lines replace those of the comment as a whole; they are not added to them.
  // Settings the options leave alone, such as the scheme, still come from the comment.
  options.settings.infoLines = std::vector<std::string>{"Only"};
  MarkdownOutcome over = Read(md, options);
  EXPECT_EQ(over.book.title, "Option");
  EXPECT_EQ(over.book.leftMargin, 0);
  EXPECT_EQ(over.book.infoLines, std::vector<std::string>{"Only"});
  EXPECT_EQ(over.lines[1], Repeat("═", 80));
  EXPECT_EQ(over.book.schemeNumber, 5);
}

// The comment may open and close on one line, and text may follow directly below it without a
// blank line.
TEST(MarkdownReader, OneLineSettingsComment) {
  MarkdownOutcome o = Read("<!-- @title Short -->\ntext\n");
  EXPECT_EQ(o.messages, "");
  EXPECT_EQ(o.book.title, "Short");
  EXPECT_EQ(o.lines, std::vector<std::string>{"text"});
}

// error tells whether the fault refuses the book or is only a warning.
struct FaultCase {
  std::string name;
  std::string markdown;
  std::string message;  // the start of the expected message, place included
  bool error;
};

class MarkdownFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(MarkdownFaults, AreReportedAtTheirPlaceInTheMarkdown) {
  // The message is looked for anywhere in the output, so a case may draw other messages too.
  // HasErrors must match exactly: a warning that becomes an error fails the test even if its words
  // stay the same.
  MarkdownOutcome o = Read(GetParam().markdown);
  EXPECT_EQ(o.diagnostics.HasErrors(), GetParam().error) << o.messages;
  EXPECT_NE(o.messages.find(GetParam().message), std::string::npos) << o.messages;
}

// Columns count characters of the Markdown, not bytes: in "éé *x* 😬" the last one is at column 8,
// though it starts at byte 10. A place may also lie inside a line: with the indent of 4, the 77th
// character of the wide code is the first past column 80, and the title that starts at column 13
// is one too long at its 31st character, column 43. The text with a NUL is built with its length,
// since it would otherwise end at that byte.
INSTANTIATE_TEST_SUITE_P(
    Places, MarkdownFaults,
    testing::Values(
        FaultCase{"NoFormInTheCodePage", "para\n\nab 😬 c\n",
                  "md:3:4: warning: \"😬\" (U+1F62C) has no form in code page 437", false},
        FaultCase{"ColumnsCountCharacters", "éé *x* 😬\n", "md:1:8: warning: \"😬\"", false},
        FaultCase{"InsideAListItem", "- one\n- t \x01\n", "md:2:5: U+0001 has no form", true},
        FaultCase{"InvalidUtf8", "ok\nab\xFFz\n", "md:2:3: invalid UTF-8 byte sequence", true},
        FaultCase{"NulByte", std::string("a\0b\n", 4), "md:1:2: a NUL byte", true},
        FaultCase{"LoneCarriageReturnEndsALine", "a\rb \x01\n", "md:2:3: U+0001", true},
        FaultCase{"HtmlLeftOut", "a\n\n<div><svg><text>x y</text></svg></div>\n",
                  "md:3:6: warning: the HTML <svg> is left out of the book, and the 2 words in it",
                  false},
        FaultCase{"InlineHtmlLeftOut", "a <form>x</form>\n",
                  "md:1:3: warning: the HTML <form> is left out of the book, and the 1 word in it",
                  false},
        FaultCase{"WideCodeLine", "```\n" + Repeat("c", 90) + "\n```\n",
                  "md:2:77: warning: the code line is 94 columns wide, wider than the page of 80",
                  false},
        FaultCase{"WideTable", "| " + Repeat("t", 80) + " |\n|---|\n",
                  "md:1:1: warning: the table has too many columns to fit in 80 columns even "
                  "with its cells filled, this row the widest; it is 84 columns wide",
                  false},
        FaultCase{"WideWord", "a " + Repeat("w", 85) + "\n",
                  "md:1:1: warning: a word makes a line of this 85 columns wide", false},
        FaultCase{"CodeLinePastTheCut", "```\n" + Repeat("c", 260) + "\n```\n",
                  "md:2:1: warning: this gives a line of 264 characters, more than the 255 a "
                  "line holds; it goes on in the next line behind \"»\"",
                  false},
        FaultCase{"SettingOutOfRange", "<!--\n@margin 80\n-->\nx\n",
                  "md:2:9: margin 80 is out of range (0 to 79)", true},
        FaultCase{"SettingTooLong", "<!-- @title " + Repeat("t", 31) + " -->\nx\n",
                  "md:1:43: title is 31 characters long; at most 30 fit", true},
        FaultCase{"SectionInSettings", "<!--\n  @section S\n-->\nx\n",
                  "md:2:3: a Markdown source takes its sections from its headings", true},
        FaultCase{"NotADirective", "<!--\n@title T\nhello\n-->\nx\n",
                  "md:3:1: the settings comment holds only directives", true},
        FaultCase{"UnknownDirective", "<!-- @colour 3 -->\nx\n",
                  "md:1:6: unknown directive @colour", true},
        FaultCase{"LateSettingsComment", "# T\n\n<!-- @title Late -->\n",
                  "md:3:1: warning: this settings comment is not the first thing in the file, "
                  "so its settings are not used; move it to the top",
                  false},
        FaultCase{"MisspeltSetting", "<!-- @titel A -->\nx\n",
                  "md:1:6: unknown directive @titel (did you mean @title?)", true},
        // The place right after a backslash hard break is on the next line.
        FaultCase{"AfterABackslashBreak", "one\\\ntwo {q} \x01\n", "md:2:9:", true},
        // A template of comments only still makes a book.
        FaultCase{"EmptyDocument", "<!-- fill in -->\n",
                  "md:1:1: warning: the document shows no text; its book is one empty line",
                  false}),
    [](const auto& param_info) { return param_info.param.name; });

// The width comes from the options and the margin from the source, so a width that fits the full
// page of 80 may still be refused once the comment has been read.
TEST(MarkdownReader, WidthMustFitThePage) {
  SourceOptions options;
  options.width = 80;
  MarkdownOutcome o = Read("<!-- @margin 1 -->\nx\n", options);
  EXPECT_NE(o.messages.find("md:1:1: --width 80 is wider than the page, which has 79 columns"),
            std::string::npos)
      << o.messages;
}

// Four characters are replaced: ©, Ł, ź and €. The ó is in the code page and stays as it is, so it
// is not counted. A character without a replacement is still warned about, even with
// transliteration on.
TEST(MarkdownReader, TransliterationOnRequest) {
  SourceOptions options;
  options.transliterate = true;
  MarkdownOutcome o = Read("© 2026 Łódź, 5 €\n", options);
  EXPECT_EQ(o.messages, "");
  EXPECT_EQ(o.lines, std::vector<std::string>{"(C) 2026 Lódz, 5 EUR"});
  EXPECT_EQ(o.book.counts.transliterated, 4u);
  MarkdownOutcome none = Read("a 中 b\n", options);
  EXPECT_NE(none.messages.find("md:1:3: warning: \"中\" (U+4E2D) has no form in code page 437 "
                               "and is two columns wide"),
            std::string::npos)
      << none.messages;
}

// Binds the Markdown, extracts the native source, binds that: the same image.
TEST(MarkdownReader, ExtractOfAMarkdownBookBindsBackToTheSameImage) {
  // The text has a bit of each structure. Its code line holds what the native source uses for its
  // own syntax, a directive's @ at the start and braces, so the extract must write these such that
  // they are read back as plain text.
  const std::string md =
      "<!--\n@title Trip\n@margin 2\n@info i\n-->\n\n# One\n\nSome *long* text " +
      Repeat("and more ", 20) +
      "\n\n- a\n  - b\n\n> q\n\n| x | y |\n|---|--:|\n| 1 | 2 |\n\n"
      "```\n@at\t{brace} ~\n```\n\n## Two\n\n1. n\n";
  Diagnostics diagnostics;
  BoundSource book = ReadMarkdown(md, diagnostics);
  auto image = std::make_unique<ManuscriptImage>();
  BindStatistics statistics;
  // The later steps read the image, so the test stops here if it was not written.
  ASSERT_TRUE(WriteImage(book, *image, statistics, diagnostics));
  ASSERT_FALSE(diagnostics.HasErrors()) << FormatDiagnostics("md", diagnostics);
  BindOutcome again = BindText(ExtractSource(*image));
  ASSERT_TRUE(again.written) << again.messages;
  // The images are compared byte by byte, so a difference in a setting, title or section fails as
  // surely as one in the text. The comparison is inside EXPECT_TRUE so that a failure does not
  // print the bytes.
  EXPECT_TRUE(again.image->bytes == image->bytes);
  EXPECT_EQ(again.header().sectionCount(), 2);
}

}  // namespace

namespace {

// The headings of a Markdown text: lines starting with "#", outside fences
// and indented code.
std::vector<std::string> HeadingsOf(const std::string& markdown) {
  std::vector<std::string> headings;
  std::istringstream in(markdown);
  bool fenced = false;
  for (std::string line; std::getline(in, line);) {
    // The state flips on the fence's own line, opening or closing, so a "#" line in a shell
    // example is not taken for a heading. Indented code needs no state, since its lines do not
    // start with "#".
    if (line.rfind("```", 0) == 0) fenced = !fenced;
    if (fenced || line.rfind("#", 0) != 0) continue;
    headings.push_back(line.substr(line.find(' ') + 1));
  }
  return headings;
}

// The project's own README and guide make well-formed books: every line fits
// the page, every heading is a section, the tables are drawn.
TEST(MarkdownBooks, TheReadmeAndTheGuideFitThePage) {
  // These are the project's real documents, so an edit to either can fail this test: by a code
  // line that is too wide, a heading too long for the menu, or more headings than it holds.
  for (const char* file : {"README.md", "manuscripts/guide.md"}) {
    std::string markdown = ReadText(SourceDir() / file);
    MarkdownOutcome o = Read(markdown);
    EXPECT_FALSE(o.diagnostics.HasErrors()) << file << "\n" << o.messages;
    unsigned page = 80 - o.book.leftMargin;
    size_t wide = 0;
    // The comparison adds 1 for each line wider than the page, which is 80 less the margin the
    // document sets for itself.
    for (const SourceTextLine& line : o.book.lines) wide += DisplayWidth(line.bytes) > page;
    // The guide keeps one long line on purpose, to try sideways moves on, in
    // a fence marked wide.
    EXPECT_EQ(wide, std::string(file) == "README.md" ? 0u : 1u) << file;
    // The binder has nothing to say about either.
    EXPECT_EQ(o.diagnostics.WarningCount(), 0u) << file << "\n" << o.messages;
    std::vector<std::string> titles;
    for (const SourceSection& s : o.book.sections) titles.push_back(s.menuTitle);
    // The README's one first-level heading is its title, not a menu entry.
    std::vector<std::string> headings = HeadingsOf(markdown);
    if (std::string(file) == "README.md") headings.erase(headings.begin());
    // The titles must match in number, order and wording, so no heading may be cut or left out of
    // the menu.
    EXPECT_EQ(titles, headings) << file;
    // A line that starts with a table's upper left corner shows that a table was drawn and not
    // left as text with bars.
    EXPECT_NE(std::find_if(o.lines.begin(), o.lines.end(),
                           [](const std::string& l) { return l.rfind("┌─", 0) == 0; }),
              o.lines.end())
        << file;
  }
}

}  // namespace

namespace {

// Front matter is settings: its title is the book's, none of it is text.
struct FrontMatterCase {
  std::string name;
  std::string markdown;
  std::string title;
  std::vector<std::string> lines;
};

// The front matter cases set neither width nor margin, so a rule runs across the full page.
const std::string kRule80 = Repeat("─", 80);

class FrontMatterBlocks : public testing::TestWithParam<FrontMatterCase> {};

TEST_P(FrontMatterBlocks, GiveTheTitleAndNoText) {
  MarkdownOutcome o = Read(GetParam().markdown);
  EXPECT_FALSE(o.diagnostics.HasErrors()) << o.messages;
  EXPECT_EQ(o.book.title, GetParam().title);
  EXPECT_EQ(o.lines, GetParam().lines) << o.messages;
}

// The quoted YAML title loses its quotes, its backslashes and the remark behind it, and its block
// is closed by "..." instead of "---". In the TOML string two single quotes stand for one. In the
// last case the lines after the rule are ordinary Markdown: text underlined with "---" is a
// second-level heading, so "title: x" becomes the title by that way.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, FrontMatterBlocks,
    testing::Values(
        FrontMatterCase{
            "Yaml", "---\ntitle: npm-access\nsection: 1\n---\n\ntext\n", "npm-access", {"text"}},
        FrontMatterCase{"YamlQuotedWithComment",
                        "---\nlayout: x\ntitle: \"It's \\\"ok\\\"\" # c\n...\ntext\n",
                        "It's \"ok\"",
                        {"text"}},
        FrontMatterCase{"Toml", "+++\ntitle = 'A ''b'''\n+++\ntext\n", "A 'b'", {"text"}},
        FrontMatterCase{"WithoutTitleTheHeadingGivesIt",
                        "---\ndate: 2020\n---\n## Two\n",
                        "Two",
                        {"{b}Two{/b}"}},
        // Not front matter: no closing line, or a rule later in the text.
        FrontMatterCase{"Unclosed", "---\ntitle: x\n", "", {kRule80, "", "title: x"}},
        FrontMatterCase{"NotAtTheTop",
                        "a\n\n---\ntitle: x\n---\n",
                        "title: x",
                        {"a", "", kRule80, "", "{b}title: x{/b}"}}),
    [](const auto& param_info) { return param_info.param.name; });

TEST(MarkdownReader, FrontMatterKeepsTheLineNumbers) {
  MarkdownOutcome o = Read("---\ntitle: T\n---\n\ntext 😬\n");
  EXPECT_NE(o.messages.find("md:5:6:"), std::string::npos) << o.messages;
}

// The title: the command line, the settings comment, front matter, the first
// heading of any level, the file's name; each only when those before give
// none.
TEST(MarkdownReader, TheTitleComesFromTheFirstThatGivesOne) {
  const std::string heading = "## Heading\n";
  const std::string front = "---\ntitle: Front\n---\n";
  const std::string comment = "<!-- @title Comment -->\n";
  SourceOptions command;
  command.settings.title = "Command";
  // The five reads share these diagnostics, which must still be empty after them. That also shows
  // that a settings comment behind front matter is not taken for a late one.
  Diagnostics d;
  EXPECT_EQ(ReadMarkdown(front + comment + heading, d, command, "f.md").title, "Command");
  EXPECT_EQ(ReadMarkdown(front + comment + heading, d, {}, "f.md").title, "Comment");
  EXPECT_EQ(ReadMarkdown(front + heading, d, {}, "f.md").title, "Front");
  EXPECT_EQ(ReadMarkdown("text\n\n" + heading, d, {}, "f.md").title, "Heading");
  // The file's name is used without its directory and its extension.
  EXPECT_EQ(ReadMarkdown("text\n", d, {}, "docs/getting-started.md").title, "getting-started");
  EXPECT_EQ(FormatDiagnostics("f", d), "");

  // The name "-" gives no title, so the title stays empty and a message tells how to set one. That
  // message needs diagnostics of its own, apart from those that must be empty.
  Diagnostics fromStandardInput;
  EXPECT_EQ(ReadMarkdown("text\n", fromStandardInput, {}, "-").title, "");
  EXPECT_NE(FormatDiagnostics("-", fromStandardInput).find("give it one with @title or --title"),
            std::string::npos);
}

}  // namespace
