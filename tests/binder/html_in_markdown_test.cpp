// HTML inside Markdown: each idiom with the manuscript lines it gives
// (written in the native inline notation), the sections its headings make,
// the messages at their places, and a property over fixtures written from
// real documents: every word a browser shows of them is in the bound book.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binder/markdown_reader.h"
#include "binder/source_extractor.h"
#include "tests/binder/binder_fixture.h"

namespace {

// Checks how HTML inside Markdown becomes the lines, sections and messages of a book. Test inputs
// pass through Read, which calls ReadMarkdown directly, formats the diagnostics and turns the
// stored bytes of each line back into native notation, so that expected lines can be written as
// readable text. One table of cases compares the lines and allows no message, another compares
// only the messages, and a single test between them looks at the title and the sections. No image
// is written here.
struct HtmlOutcome {
  BoundSource book;
  Diagnostics diagnostics;
  std::string messages;
  std::vector<std::string> lines;
};

// The messages are formatted with "md" as the file name, which is why the expected ones begin with
// "md:LINE:COLUMN".
HtmlOutcome Read(const std::string& markdown) {
  HtmlOutcome o;
  o.book = ReadMarkdown(markdown, o.diagnostics);
  o.messages = FormatDiagnostics("md", o.diagnostics);
  // Adds one text for each book line, in order, so an index into the book's lines, such as a
  // section's firstLine, also fits `lines`.
  for (const SourceTextLine& line : o.book.lines) {
    o.lines.push_back(SourceTextOf(line.bytes, false));
  }
  return o;
}

// The name becomes part of the test's name, so it must be unique in its table and made of
// characters GoogleTest accepts there, which excludes spaces and hyphens. Blank lines of the book
// are expected as empty strings.
struct LinesCase {
  std::string name;
  std::string markdown;
  std::vector<std::string> lines;
};

class HtmlLines : public testing::TestWithParam<LinesCase> {};

TEST_P(HtmlLines, ShowWhatABrowserShows) {
  HtmlOutcome o = Read(GetParam().markdown);
  // FormatDiagnostics gives an empty string only when there is nothing to report, so a mere
  // warning fails the case too.
  EXPECT_EQ(o.messages, "");
  EXPECT_EQ(o.lines, GetParam().lines) << o.messages;
}

// Some results need working out. In the pre case the tab fills 8 columns before the code indent of
// 4 is added, giving 12 spaces. A table column is as wide as its longest cell plus a space on each
// side: SIGINT has 6 letters, so its rule has 8 dashes. The double rule appears only below th
// cells or the rows of a thead. A colspan of 2 puts the text in the first column and leaves the
// second empty. A link whose text equals its address shows it once, and a picture without
// alternative text shows nothing.
INSTANTIATE_TEST_SUITE_P(
    Idioms, HtmlLines,
    testing::Values(
        LinesCase{"PreIsCodeKeptVerbatim",
                  "<pre>\nCopyright 2020  Example\n\tLicensed &lt;here&gt;\n  </pre>\n",
                  {"    Copyright 2020  Example", "            Licensed <here>"}},
        LinesCase{"TableDrawnWithItsHeaderAndAlignment",
                  "<table>\n<tr><th>Signal</th><th align=\"right\">No</th></tr>\n"
                  "<tr><td>SIGINT</td><td>2</td></tr>\n</table>\n",
                  {"┌────────┬────┐", "│ Signal │ No │", "╞════════╪════╡", "│ SIGINT │  2 │",
                   "└────────┴────┘"}},
        LinesCase{"TableWithoutHeaderCells",
                  "<table><tr><td>a</td><td colspan=2>b</td></tr><tr><td>c<td>d<td>e</table>\n",
                  {"┌───┬───┬───┐", "│ a │ b │   │", "│ c │ d │ e │", "└───┴───┴───┘"}},
        LinesCase{"TheRowsOfTheHeadAreTheHeader",
                  "<table><thead><tr><td>A</td></tr><tr><td>B</td></tr></thead>\n"
                  "<tbody><tr><td>c</td></tr></tbody></table>\n",
                  {"┌───┐", "│ A │", "│ B │", "╞═══╡", "│ c │", "└───┘"}},
        LinesCase{"SummaryIsABoldLineBeforeTheMarkdownInside",
                  "<details>\n<summary>How to <i>install</i></summary>\n\nRun *the* "
                  "installer.\n</details>\n",
                  {"{b}How to install{/b}", "", "Run {i}the{/i} installer."}},
        LinesCase{"CentredParagraphWithEmphasis",
                  "<p align=\"center\">\n  <b>My Project</b> is great\n</p>\n",
                  {"{b}My Project{/b} is great"}},
        LinesCase{"BadgesShowTheirAlternativeText",
                  "<p align=\"center\"><a href=\"https://ci.example.org\"><img alt=\"Build\" "
                  "src=\"b.svg\"></a> <img src=\"x.png\"> <img alt=\"Licence: MIT\"></p>\n",
                  {"Build (https://ci.example.org) Licence: MIT"}},
        LinesCase{"PicturesSideBySideStayApart",
                  "<p><a href=\"https://a.org\"><img alt=\"npm\"></a><a href=\"https://b.org\">"
                  "<img alt=\"CI\"></a><img alt=\"Cat\"></p>\n\nText <img alt=\"One\"><img "
                  "alt=\"Two\">s\n",
                  {"npm (https://a.org) CI (https://b.org) Cat", "", "Text One Twos"}},
        LinesCase{"InlineTagsInMarkdownText",
                  "Specifies the version.<br>Also <b>bold *and*</b> <kbd>Ctrl</kbd>+<code>c "
                  "d</code>, <em>it</em>, <del>old</del>, 1<sup>st</sup>\n",
                  {"Specifies the version.",
                   "Also {b}bold and{/b} {u}Ctrl{/u}+{u}c d{/u}, "
                   "{i}it{/i}, [-old-], 1st"}},
        LinesCase{"UnclosedInlineTagEndsWithItsParagraph",
                  "a <b>bold\n\nnext\n",
                  {"a {b}bold{/b}", "", "next"}},
        LinesCase{"LinksAndEmptyAnchors",
                  "<a name=\"top\"></a>See <a href=\"https://x.org/doc\">the docs</a> or "
                  "<a href=\"https://y.org\">https://y.org</a>.\n",
                  {"See the docs (https://x.org/doc) or https://y.org."}},
        LinesCase{"Lists",
                  "<ul>\n<li>one</li>\n<li>two\n<ol start=\"3\"><li>three</li></ol></li>\n</ul>\n",
                  {"∙ one", "∙ two", "  3. three"}},
        LinesCase{"QuoteAndRule",
                  "<blockquote>quoted</blockquote>\n<hr>\n",
                  {" │ quoted", "",
                   std::string() + "────────────────────────────────────────"
                                   "────────────────────────────────────────"}},
        LinesCase{"HiddenThingsGoQuietly",
                  "<script>var x = 1;</script>\n\n<style>p { color: red }</style>\n\n"
                  "text <!-- note --> more<span style=\"display:none\"></span>\n",
                  {"text more"}},
        LinesCase{"CharacterReferences",
                  "<p>caf&eacute; &#x2014; &amp; &quot;q&quot;</p>\n",
                  {"café -- & \"q\""}},
        LinesCase{"TableCellsSpreadOverBlocksKeepTheirWords",
                  "<table>\n<tr>\n<td>\n\n**Left** words\n\n</td>\n<td>\n\n```\ncode\n```\n\n"
                  "</td>\n</tr>\n</table>\n",
                  {"{b}Left{/b} words", "", "    code"}},
        LinesCase{"ListItemsSpreadOverBlocks",
                  "<ul>\n<li>\n\nFirst\n\n</li>\n<li>Second</li>\n</ul>\n",
                  {"First", "", "∙ Second"}},
        LinesCase{"BlocksInsideALinkAreRead",
                  "<div><a href=\"https://x.org\"><h3>Title</h3></a></div>\n\ntext\n",
                  {"{b}Title{/b}", "", "text"}}),
    [](const auto& param_info) { return param_info.param.name; });

// Mixes HTML headings with a Markdown one, to show that both kinds feed the same list of sections.
TEST(HtmlInMarkdown, HeadingsAreSectionsAndTheFirstGivesTheTitle) {
  HtmlOutcome o = Read(
      "<h1 align=\"center\">The <i>Book</i></h1>\n\ntext\n\n<h2>Part two</h2>\n\n"
      "## Part three\n");
  EXPECT_EQ(o.messages, "");
  EXPECT_EQ(o.book.title, "The Book");
  // The lone first-level heading names the book; the others are its menu.
  ASSERT_EQ(o.book.sections.size(), 2u);
  // The size was asserted just before, which ends the test on a mismatch, so these indexes stay
  // within the list.
  EXPECT_EQ(o.book.sections[0].menuTitle, "Part two");
  EXPECT_EQ(o.lines[o.book.sections[0].firstLine], "{b}Part two{/b}");
  EXPECT_EQ(o.book.lines[o.book.sections[0].firstLine].sourceLine, 5u);
  EXPECT_EQ(o.book.sections[1].menuTitle, "Part three");
}

struct FaultCase {
  std::string name;
  std::string markdown;
  std::string message;  // the messages, but for the last line that counts them
};

class HtmlFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(HtmlFaults, NameTheirPlaceInTheMarkdown) {
  std::string messages = Read(GetParam().markdown).messages;
  // Cuts the closing count, which starts with "binder: ". Searching from the end keeps a message
  // that happens to hold the same words whole. With no messages nothing is found and the empty
  // string stays empty.
  EXPECT_EQ(messages.substr(0, messages.rfind("binder: ")), GetParam().message);
}

// Places refer to the Markdown source, counted from 1 with the tags and quote marks included, and
// in characters, not bytes. In "é <b>y ©" the é counts once although UTF-8 stores it in two bytes,
// so © is at column 8. The messages about © lack the word "warning" because ReadMarkdown on its
// own reports it as an error. The empty form in the drawing case adds no message, while the svg is
// reported with its count of lost words.
INSTANTIATE_TEST_SUITE_P(
    Places, HtmlFaults,
    testing::Values(
        FaultCase{"CharacterInABlock", "text\n\n<p>\n  ab ©</p>\n",
                  "md:4:6: \"©\" (U+00A9) has no form in code page 437\n"},
        FaultCase{"CharacterInAQuote", "> <p>x ©</p>\n",
                  "md:1:8: \"©\" (U+00A9) has no form in code page 437\n"},
        FaultCase{"CharacterInPre", "<pre>\nab ©\n</pre>\n",
                  "md:2:4: \"©\" (U+00A9) has no form in code page 437\n"},
        FaultCase{"CharacterAfterAnInlineTag", "é <b>y ©</b>\n",
                  "md:1:8: \"©\" (U+00A9) has no form in code page 437\n"},
        FaultCase{"DrawingLeftOutWithItsWords",
                  "<p>a</p>\n<svg><text>two words</text></svg>\n\n<form>\n</form>\n",
                  "md:2:1: warning: the HTML <svg> is left out of the book, and the 2 words in "
                  "it\n"},
        FaultCase{"PlaceholderReadAsATag", "Run <command> with <my-element>x</my-element>.\n",
                  "md:1:5: warning: <command> is read as an HTML tag, which shows nothing; write "
                  "\\<command> or `<command>` to show it\n"},
        FaultCase{"NestedTooDeep",
                  [] {
                    std::string s = "x\n\n<div>";
                    // The div and 99 of these reach the limit of 100, so the last <b> is the one
                    // refused. It starts after 5 columns of <div> and 99 times 3 columns of <b>,
                    // at 5 + 297 + 1 = 303.
                    for (int i = 0; i < 100; ++i) s += "<b>";
                    return s + "y\n";
                  }(),
                  "md:3:303: the HTML nests more than 100 elements deep here; it is not read\n"}),
    [](const auto& param_info) { return param_info.param.name; });

}  // namespace
