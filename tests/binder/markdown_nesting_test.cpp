// Markdown nesting is counted as its author counts it: each of lists, quotes
// and emphasis may nest 100 levels deep, and the 101st level is refused
// where it starts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/binder/binder_fixture.h"

namespace {

std::string Repeated(const std::string& piece, unsigned times) {
  std::string out;
  for (unsigned i = 0; i < times; ++i) out += piece;
  return out;
}

struct Nesting {
  const char* name;
  std::function<std::string(unsigned)> markdown;  // nested that many levels
  // Where the level after the 100th starts, in the source of 101 levels.
  unsigned line, column;
  const char* what;
};

TEST(MarkdownNesting, AHundredLevelsOfEachBindAndTheNextIsRefusedWhereItStarts) {
  const Nesting cases[] = {
      {"bullet lists on one line", [](unsigned n) { return Repeated("- ", n) + "a\n"; }, 1, 201,
       "lists inside lists"},
      {"indented bullet lists",
       [](unsigned n) {
         std::string list;
         for (unsigned depth = 0; depth < n; ++depth) {
           list += std::string(2 * depth, ' ') + "- item\n";
         }
         return list;
       },
       101, 201, "lists inside lists"},
      {"numbered lists", [](unsigned n) { return Repeated("1. ", n) + "a\n"; }, 1, 301,
       "lists inside lists"},
      {"quotes", [](unsigned n) { return Repeated(">", n) + " deep\n"; }, 1, 101,
       "quotes inside quotes"},
      {"spaced quotes", [](unsigned n) { return Repeated("> ", n) + "deep\n"; }, 1, 201,
       "quotes inside quotes"},
      {"emphasis", [](unsigned n) { return Repeated("*a ", n) + "b" + Repeated(" c*", n) + "\n"; },
       1, 301, "emphasis, strikethrough or links inside each other"},
  };
  for (const Nesting& c : cases) {
    SCOPED_TRACE(c.name);
    BindOutcome fits = BindMarkdown(c.markdown(100));
    EXPECT_EQ(fits.messages.find("nests"), std::string::npos) << fits.messages.substr(0, 300);
    EXPECT_TRUE(fits.written);
    EXPECT_FALSE(fits.diagnostics.HasErrors());

    BindOutcome deep = BindMarkdown(c.markdown(101));
    EXPECT_NE(deep.messages.find("src:" + std::to_string(c.line) + ":" + std::to_string(c.column) +
                                 ": the Markdown nests more than 100 levels deep here (" + c.what +
                                 "); it is not read\n"),
              std::string::npos)
        << deep.messages.substr(0, 300);
  }
}

// The limits are each kind's own: a hundred lists inside a hundred quotes
// nest 300 containers deep, and bind.
TEST(MarkdownNesting, EachKindCountsOnlyItself) {
  BindOutcome mixed = BindMarkdown(Repeated("> ", 100) + Repeated("- ", 100) + "a\n");
  EXPECT_EQ(mixed.messages.find("nests"), std::string::npos) << mixed.messages.substr(0, 300);
  EXPECT_FALSE(mixed.diagnostics.HasErrors());
}

}  // namespace
