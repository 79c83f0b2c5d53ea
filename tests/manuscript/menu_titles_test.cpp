// Evening out of the menu titles on the bound image: trailing spaces trimmed,
// then every title padded to the widest.
#include "manuscript/menu_titles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manuscript/manuscript_image.h"
#include "tests/support/test_image.h"

namespace {

using namespace std::string_literals;

std::vector<std::string> BoundMenuTitles() {
  std::vector<std::string> titles;
  for (unsigned k = 1; k <= Header().menuCount(); ++k) {
    titles.push_back(ToStdString(Header().menuTitle(k)));
  }
  return titles;
}

void BindMenu(const std::vector<std::string>& titles) {
  TestManuscript m = NumberedLines(60);
  m.menuTitles = titles;
  for (unsigned k = 1; k <= titles.size(); ++k) m.sectionStarts.push_back(static_cast<uint16_t>(k));
  BindTestImage(m);
}

struct EvenCase {
  std::vector<std::string> titles;
  std::vector<std::string> evened;
  uint8_t width;
};

TEST(EvenMenuTitles, TrimsThenPadsToTheWidest) {
  const std::vector<EvenCase> cases = {
      {{"ab  ", "abcdef"}, {"ab    ", "abcdef"}, 6},
      {{"    ", "xyz"}, {"   ", "xyz"}, 3},
      {{"   ", "  "}, {"", ""}, 0},
      // Only code 32 is trimmed: inner spaces, a tab and byte 255 stay.
      {{"a b  ", "c\t", "d\xFF"}, {"a b", "c\t ", "d\xFF "}, 3},
      // A long padded title may end up the widest once trimmed or not.
      {{"Chapter one          ", "Two"}, {"Chapter one", "Two        "}, 11},
      {{std::string(40, 'w'), "x"}, {std::string(40, 'w'), "x"s + std::string(39, ' ')}, 40},
  };
  for (const EvenCase& c : cases) {
    BindMenu(c.titles);
    EvenMenuTitles();
    EXPECT_EQ(BoundMenuTitles(), c.evened) << c.titles.front();
    EXPECT_EQ(TheManuscript().menuTitleWidth, c.width) << c.titles.front();
  }
}

TEST(EvenMenuTitles, WithoutMenuTitlesTouchesNoSlot) {
  BindMenu({"kept  "});
  Header().setMenuCount(0);
  TheManuscript().menuTitleWidth = 17;
  EvenMenuTitles();
  EXPECT_EQ(TheManuscript().menuTitleWidth, 0);
  EXPECT_EQ(ToStdString(Header().menuTitle(1)), "kept  ");
}

// Titles past menuCount are not part of the menu and keep their bytes.
TEST(EvenMenuTitles, OnlyTheCountedTitlesAreEvened) {
  BindMenu({"a", "bbbb", "cc  "});
  Header().setMenuCount(2);
  EvenMenuTitles();
  EXPECT_EQ(ToStdString(Header().menuTitle(1)), "a   ");
  EXPECT_EQ(ToStdString(Header().menuTitle(3)), "cc  ");
}

}  // namespace
