// Places in a Markdown source: byte columns named as character columns,
// whatever order they are asked for in.
#include "binder/markdown_positions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(MarkdownPlaces, CountCharactersInAnyOrderOfQuestions) {
  // Two-byte and three-byte characters in front of the places asked for.
  const std::string text =
      "a\xC3\xA9"
      "b\xE2\x80\x94"
      "c d\nxy\n\xC3\xA9\xC3\xA9z\n";
  MarkdownLines lines(text);
  // (line, byte column) and the character column it is.
  const std::vector<std::pair<std::pair<unsigned, unsigned>, unsigned>> asked = {
      {{1, 1}, 1}, {{1, 2}, 2}, {{1, 4}, 3},  {{1, 8}, 5}, {{1, 10}, 7}, {{1, 4}, 3},
      {{2, 2}, 2}, {{1, 9}, 6}, {{3, 5}, 3},  {{3, 3}, 2}, {{3, 6}, 4},  {{1, 99}, 8},
      {{2, 1}, 1}, {{1, 5}, 4}, {{1, 10}, 7}, {{9, 1}, 1}};
  for (const auto& [where, column] : asked) {
    SourcePlace place = lines.Place(where.first, where.second);
    unsigned line = std::min(where.first, lines.count());
    EXPECT_EQ(place.line, line) << where.first << ":" << where.second;
    EXPECT_EQ(place.column, column) << where.first << ":" << where.second;
  }
}

}  // namespace
