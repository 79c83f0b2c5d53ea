// Titles cut at a word, and menu titles kept apart in a menu of three
// columns, where only 22 characters of each show.
#include "binder/markdown_titles.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

TEST(MarkdownTitles, AreCutAtAWord) {
  EXPECT_EQ(CutAtWord("short", 30), "short");
  EXPECT_EQ(CutAtWord("Installing the package: step by step", 30), "Installing the package: step");
  EXPECT_EQ(CutAtWord("Options: the long list", 10), "Options");
  // A word over half the room is cut inside.
  EXPECT_EQ(CutAtWord("a verylongwordindeed", 10), "a verylong");
}

TEST(MarkdownTitles, StayApartWhereTheNarrowMenuCutsThem) {
  std::vector<std::string> titles;
  for (int i = 0; i < 31; ++i) titles.push_back("Chapter " + std::to_string(i));
  titles[3] = "fs.createReadStream(path, options)";
  titles[4] = "fs.createReadStream(path)";
  titles[5] = "fs.createWriteStream(path)";
  KeepTitlesApart(titles);
  std::set<std::string> shown;
  for (const std::string& t : titles) {
    EXPECT_TRUE(shown.insert(t.substr(0, kNarrowTitleWidth)).second) << t;
  }
  EXPECT_EQ(titles[3], "fs.creat..th, options)");
  EXPECT_EQ(titles[0], "Chapter 0");
  EXPECT_EQ(titles[5], "fs.createWriteStream(path)");

  // Fewer than 31: the menu shows whole titles, nothing changes.
  std::vector<std::string> few = {"fs.createReadStream(path, options)",
                                  "fs.createReadStream(path)"};
  std::vector<std::string> before = few;
  KeepTitlesApart(few);
  EXPECT_EQ(few, before);
}

}  // namespace
