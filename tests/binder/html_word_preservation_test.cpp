// Every word a browser shows of a Markdown document with HTML in it is in
// the bound book as its reader sends it down a pipe. The browser's text is
// cmark-gfm's own HTML rendering (raw HTML let through) parsed by gumbo and
// stripped to its visible text; the fixtures are written from the idioms of
// real documents: licence notices in <pre>, HTML tables, centred badge
// headers, <details> with Markdown inside, tables spread over HTML blocks.
#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>
#include <gtest/gtest.h>
#include <gumbo.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "tests/binder/binder_fixture.h"

namespace {

namespace fs = std::filesystem;

// Tells VisibleText which tags put a newline before and after their content. Without it,
// neighbouring cells such as <td>2</td><td>Interrupt from keyboard</td> would read as the one word
// "2Interrupt". Tags that are not listed, such as kbd or b, add nothing, so
// <kbd>Ctrl</kbd>+<kbd>C</kbd> stays the single word "Ctrl+C".
bool SetsOffItsText(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_P:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TH:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_SUMMARY:
    case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_CENTER:
      return true;
    default:
      return false;
  }
}

// The text a browser shows: no scripts, styles or head; an image by its
// alternative text; blocks set off from each other.
void VisibleText(GumboNode* node, std::string& out) {
  // Whitespace nodes count as text because they may be all that parts two inline elements.
  // Entities are already decoded here, so &amp; arrives as a plain "&".
  if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE) {
    out += node->v.text.text;
    return;
  }
  // Comments end here and add no words. The check must also come before v.element is read, since
  // that union member holds only for elements.
  if (node->type != GUMBO_NODE_ELEMENT) return;
  GumboTag tag = node->v.element.tag;
  if (tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE || tag == GUMBO_TAG_HEAD) return;
  if (SetsOffItsText(tag)) out += '\n';
  if (tag == GUMBO_TAG_IMG) {
    // The lookup gives null for an image without an alt attribute, which then adds only its two
    // newlines.
    if (const GumboAttribute* alt = gumbo_get_attribute(&node->v.element.attributes, "alt")) {
      out += alt->value;
    }
  }
  const GumboVector& children = node->v.element.children;
  for (unsigned i = 0; i < children.length; ++i) {
    VisibleText(static_cast<GumboNode*>(children.data[i]), out);
  }
  if (SetsOffItsText(tag)) out += '\n';
}

// Turns Markdown into visible text in three steps: cmark-gfm renders it to HTML, gumbo parses that
// HTML, and VisibleText walks the tree. The result is independent of the binder, which makes it
// usable as the yardstick.
std::string BrowserText(const std::string& markdown) {
  // Must run before the lookups below, which find only extensions that are registered.
  cmark_gfm_core_extensions_ensure_registered();
  // With the double-tilde option only ~~text~~ is struck through; a single tilde stays in the text
  // as a character.
  cmark_parser* parser = cmark_parser_new(CMARK_OPT_UNSAFE | CMARK_OPT_STRIKETHROUGH_DOUBLE_TILDE);
  cmark_llist* extensions = nullptr;
  for (const char* name : {"table", "strikethrough", "autolink"}) {
    cmark_syntax_extension* extension = cmark_find_syntax_extension(name);
    cmark_parser_attach_syntax_extension(parser, extension);
    extensions = cmark_llist_append(cmark_get_default_mem_allocator(), extensions, extension);
  }
  cmark_parser_feed(parser, markdown.data(), markdown.size());
  cmark_node* document = cmark_parser_finish(parser);
  // The unsafe option is needed at this call: without it the renderer replaces raw HTML with a
  // placeholder comment, and the words check would lose what the fixtures are about.
  char* html = cmark_render_html(document, CMARK_OPT_UNSAFE, extensions);
  // The parse tree keeps pointers into html, so the buffer is freed only after the tree is
  // destroyed. VisibleText copies what it needs into text before either goes.
  GumboOutput* parsed = gumbo_parse(html);
  std::string text;
  VisibleText(parsed->root, text);
  gumbo_destroy_output(&kGumboDefaultOptions, parsed);
  free(html);
  cmark_llist_free(cmark_get_default_mem_allocator(), extensions);
  cmark_node_free(document);
  cmark_parser_free(parser);
  return text;
}

// The words of a text and how often each occurs.
std::map<std::string, int> Words(const std::string& text) {
  std::map<std::string, int> words;
  std::istringstream in(text);
  // Splits at whitespace only, so punctuation belongs to its word: "things & tools." gives
  // "things", "&" and "tools.", and the book must keep each in that form.
  for (std::string word; in >> word;) ++words[word];
  return words;
}

struct Fixture {
  const char* name;
  std::string markdown;
};

const Fixture kFixtures[] = {
    {"LicenceInPre",
     "# Third-party notices\n\n## zlib\n\n<pre>\n  Copyright (C) 1995-2017 Jean-loup Gailly and "
     "Mark Adler\n\n  This software is provided 'as-is', without any express or implied\n  "
     "warranty.  In no event will the authors be held liable for any damages\n  arising from "
     "the use of this software.\n</pre>\n\n## Other\n\n<pre>Permission is granted to anyone "
     "to use this software.</pre>\n"},
    {"HtmlTable",
     "# Signals\n\n<table>\n  <thead>\n    <tr><th>Signal</th><th>Number</th><th>Meaning</th>"
     "</tr>\n  </thead>\n  <tbody>\n    <tr><td><code>SIGINT</code></td><td>2</td><td>Interrupt "
     "from keyboard</td></tr>\n    <tr><td><code>SIGKILL</code></td><td>9</td><td>Kill "
     "signal<br>cannot be caught</td></tr>\n  </tbody>\n</table>\n\nThe table ends here.\n"},
    {"BadgeHeader",
     "<p align=\"center\">\n  <img alt=\"Project logo\" src=\"logo.png\" width=\"120\">\n</p>\n"
     "<h1 align=\"center\">Widget</h1>\n<p align=\"center\">\n  <a href=\"https://ci.example."
     "org\"><img alt=\"Build status\" src=\"https://ci.example.org/badge.svg\"></a>\n  <a "
     "href=\"https://www.npmjs.com/package/widget\"><img alt=\"npm version\" src=\"v.svg\"></a>"
     "\n  <br>\n  <b>Widget</b> makes <i>small</i> things &amp; tools.\n</p>\n\n## Usage\n\n"
     "Install it with `npm install widget`.\n"},
    {"DetailsWithMarkdown",
     "# FAQ\n\n<details>\n<summary><b>Why does it fail on start?</b></summary>\n\nCheck the "
     "*configuration* file:\n\n```sh\nwidget --check config.toml\n```\n\n- one reason\n- "
     "another reason\n</details>\n\n<details><summary>Short one</summary>It works.</details>\n"},
    {"TableSpreadOverBlocks",
     "<table>\n<tr>\n<th>Before</th>\n<th>After</th>\n</tr>\n<tr>\n<td>\n\n```js\nold(call)\n```"
     "\n\n</td>\n<td>\n\n**New** call with `args`\n\n</td>\n</tr>\n</table>\n"},
    {"InlineTagsInText",
     "Press <kbd>Ctrl</kbd>+<kbd>C</kbd> to stop.<br>Then see <a href=\"docs/usage.md\">the "
     "usage</a> and <a name=\"anchor\"></a><sup>1</sup> the <em>notes</em>.\n\n<div "
     "align=\"center\"><sub>Made with care by the team</sub></div>\n\n<!-- a comment that "
     "shows nothing -->\n<center>Centred words</center>\n"},
};

// Takes the parameter interface alone rather than TestWithParam, because ScratchFolder already
// brings the testing::Test base and a second one would be ambiguous.
class HtmlWordPreservation : public ScratchFolder, public testing::WithParamInterface<Fixture> {};

TEST_P(HtmlWordPreservation, EveryWordABrowserShowsIsInThePipeOutput) {
  const Fixture& fixture = GetParam();
  fs::path source = dir / "source.md", book = dir / "book";
  WriteText(source, fixture.markdown);
  BinderResult bind =
      RunProgram(BinaryDir() / "bin" / "binder", {source.string(), "-o", book.string()});
  ASSERT_EQ(bind.status, 0) << bind.err;
  // A zero status is not enough: the binder must also leave HTML unmentioned in its error output,
  // so a complaint about markup it could not handle fails the test.
  EXPECT_EQ(bind.err.find("HTML"), std::string::npos) << bind.err;
  BinderResult piped = RunProgram(book, {});
  ASSERT_EQ(piped.status, 0) << piped.err;
  std::map<std::string, int> shown = Words(piped.out);
  std::map<std::string, int> browser = Words(BrowserText(fixture.markdown));
  // Guards the loop below, which would pass without checking anything if the browser text came out
  // empty. A new fixture therefore needs at least six distinct words.
  ASSERT_GT(browser.size(), 5u);
  for (const auto& [word, count] : browser) {
    // The comparison goes one way: the book may show more words, or a word more often, but not
    // less. In BadgeHeader "Widget" stands in the heading and in the paragraph, so the book needs
    // it twice. Looking up an absent word inserts a count of 0, which fails against a count of 1
    // or more.
    EXPECT_GE(shown[word], count) << '"' << word << "\" is missing from:\n" << piped.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, HtmlWordPreservation, testing::ValuesIn(kFixtures),
                         [](const auto& param_info) { return param_info.param.name; });

}  // namespace
