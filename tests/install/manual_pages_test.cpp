// The manual pages as installed: groff renders them with every warning on
// and says nothing, man shows them, and they keep up with the programs
// (the binder's options, the version).
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/install/command_run.h"
#include "tests/install/installed_tree.h"

namespace fs = std::filesystem;

namespace {

class ManualPages : public InstalledTree {
 protected:
  // A failed install leaves the prefix empty; stopping here shows the install's log in place of
  // misleading errors about absent pages.
  void SetUp() override { ASSERT_FALSE(Prefix().empty()) << InstallLog(); }

  static fs::path Page(const std::string& name) { return Prefix() / "share/man/man1" / name; }

  // The page's roff source with its escaped hyphens made plain.
  static std::string PlainSource(const std::string& name) {
    std::string text = FileText(Page(name));
    return std::regex_replace(text, std::regex(R"(\\-)"), "-");
  }
};

const char* const kPages[] = {"reader.1", "binder.1"};

TEST_F(ManualPages, GroffRendersThemWithoutAWarning) {
  for (const char* page : kPages) {
    SCOPED_TRACE(page);
    // -ww turns on all warnings and -z suppresses the rendered page, so what is left to check is
    // the status and the messages on standard error.
    CommandResult groff = RunCommand({"groff", "-man", "-Tutf8", "-ww", "-z", Page(page).string()});
    EXPECT_EQ(groff.status, 0);
    EXPECT_EQ(groff.err, "");
  }
}

TEST_F(ManualPages, ManShowsThemWithTheirNames) {
  struct Shown {
    const char* page;
    const char* header;
    const char* name;
  };
  const Shown pages[] = {{"reader.1", "READER(1)", "reader - "},
                         {"binder.1", "BINDER(1)", "binder - "}};
  for (const Shown& shown : pages) {
    SCOPED_TRACE(shown.page);
    // -l takes a file, so the installed page is shown and not one of the same name from the
    // system's manual path. The variables replace any pager with cat and fix the width and locale,
    // whatever the user has set.
    CommandResult man = RunCommand({"man", "-l", Page(shown.page).string()},
                                   {"MANPAGER=cat", "PAGER=cat", "MANWIDTH=80", "LANG=C.UTF-8"});
    EXPECT_EQ(man.status, 0);
    EXPECT_EQ(man.err, "");
    EXPECT_NE(man.out.find(shown.header), std::string::npos);
    EXPECT_NE(man.out.find(shown.name), std::string::npos);
    EXPECT_NE(man.out.find("EXIT STATUS"), std::string::npos);
  }
}

// The tag lines (the line after each .TP) of the page's OPTIONS section.
std::vector<std::string> OptionTags(const std::string& page) {
  size_t start = page.find("\n.SH OPTIONS\n");
  // Searching from start + 1 keeps the OPTIONS heading from matching itself. If no section
  // follows, end is npos and substr simply runs to the end of the page. A page without the heading
  // makes substr throw.
  size_t end = page.find("\n.SH ", start + 1);
  std::istringstream section(page.substr(start, end - start));
  std::vector<std::string> tags;
  for (std::string line; std::getline(section, line);) {
    // The second getline consumes the tag line itself, so the loop goes on with the line after it.
    if (line.rfind(".TP", 0) == 0 && std::getline(section, line)) tags.push_back(line);
  }
  return tags;
}

// Every option the binder's own help names has its entry under OPTIONS.
TEST_F(ManualPages, BinderPageHasAnEntryForEveryOptionOfItsHelp) {
  CommandResult help = RunCommand({(Prefix() / "bin/binder").string(), "--help"});
  ASSERT_EQ(help.status, 0);
  std::set<std::string> options;
  // An option counts only at the start or after a space, '[' or '|', so the hyphen in a word like
  // "read-only" is not taken for one. Group 2 leaves out the character before: "[--extract" gives
  // "--extract".
  std::regex option(R"((^|[\s\[|])(--?[a-z][a-z-]*))");
  for (auto it = std::sregex_iterator(help.out.begin(), help.out.end(), option);
       it != std::sregex_iterator(); ++it)
    options.insert((*it)[2]);
  // Without a minimum, a help text the pattern no longer matches would leave the set empty and the
  // final loop would pass unnoticed.
  ASSERT_GE(options.size(), 7u) << help.out;
  std::vector<std::string> tags = OptionTags(PlainSource("binder.1"));
  // Looser than the pattern for the help, because roff markup may touch the option: in
  // "\fB--extract\fR" the character before it is the B. One character must come before the option.
  std::regex word(R"([^-a-z](--?[a-z][a-z-]*))");
  std::set<std::string> documented;
  for (const std::string& tag : tags)
    for (auto it = std::sregex_iterator(tag.begin(), tag.end(), word); it != std::sregex_iterator();
         ++it)
      documented.insert((*it)[1]);
  // Checked in one direction: an entry in the page that the help does not name is not reported.
  for (const std::string& name : options) EXPECT_TRUE(documented.count(name)) << name;
}

// The binder's version is the measure for both pages, the reader's included.
TEST_F(ManualPages, CarryTheVersionOfTheProgram) {
  CommandResult version = RunCommand({(Prefix() / "bin/binder").string(), "--version"});
  ASSERT_EQ(version.status, 0);
  std::smatch number;
  ASSERT_TRUE(std::regex_search(version.out, number, std::regex(R"(\d+\.\d+\.\d+)")));
  for (const char* page : kPages) {
    SCOPED_TRACE(page);
    std::string source = FileText(Page(page));
    std::smatch title;
    // The match ends with the .TH line, so a version elsewhere in the page does not count. The
    // leading newline means .TH cannot be the file's very first line.
    ASSERT_TRUE(std::regex_search(source, title, std::regex(R"(\n\.TH [^\n]*)")));
    EXPECT_NE(title.str().find(number.str()), std::string::npos) << title.str();
  }
}

}  // namespace
