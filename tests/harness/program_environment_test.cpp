// The environment a program on the terminal gets: this process's, less the
// names that would make a run depend on who runs it, with TERM and a UTF-8
// locale set and the caller's entries over them.
#include "harness/program_environment.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Sets variables for one test and puts the environment back after it.
class ProgramEnvironmentTest : public testing::Test {
 protected:
  // The old value is saved before setenv replaces it. `had` keeps an unset variable apart from one
  // set to the empty string, since both are stored as an empty value.
  void Set(const char* name, const char* value) {
    const char* old = getenv(name);
    saved_.push_back({name, old ? std::string(old) : std::string(), old != nullptr});
    setenv(name, value, 1);
  }
  void TearDown() override {
    // Undone newest first: when a test sets one name twice, the second record holds the test's own
    // first value, and only the first record holds the original, so that one must be applied last.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->had) {
        setenv(it->name.c_str(), it->value.c_str(), 1);
      } else {
        unsetenv(it->name.c_str());
      }
    }
  }
  // Returns each entry whose whole name matches, so a comparison with a one-element vector also
  // fails on a duplicate. An entry without '=' is compared as a whole.
  static std::vector<std::string> Entries(const std::vector<std::string>& environment,
                                          const std::string& name) {
    std::vector<std::string> found;
    for (const std::string& entry : environment)
      if (entry.substr(0, entry.find('=')) == name) found.push_back(entry);
    return found;
  }

 private:
  struct Saved {
    std::string name, value;
    bool had;
  };
  std::vector<Saved> saved_;
};

// "LESS*" has to take LESS itself as well as LESSOPEN, while "EDITOR" without a star must leave
// EDITORIAL alone. NO_COLOR, COLUMNS and LINES are not in the list passed, so they must go without
// being asked for.
TEST_F(ProgramEnvironmentTest, RemovesNamesAndNamesThatBeginSo) {
  Set("LESSOPEN", "| lesspipe %s");
  Set("LESS", "-R");
  Set("LC_CTYPE", "de_DE.ISO-8859-1");
  Set("EDITOR", "ed");
  Set("EDITORIAL", "kept");
  Set("NO_COLOR", "1");
  Set("COLUMNS", "132");
  Set("LINES", "50");
  const std::vector<std::string> environment =
      ProgramEnvironment({"xterm-256color", {}, {"LESS*", "LC_*", "EDITOR"}});
  for (const char* gone :
       {"LESSOPEN", "LESS", "LC_CTYPE", "EDITOR", "NO_COLOR", "COLUMNS", "LINES"})
    EXPECT_TRUE(Entries(environment, gone).empty()) << gone;
  EXPECT_EQ(Entries(environment, "EDITORIAL"), std::vector<std::string>{"EDITORIAL=kept"});
}

TEST_F(ProgramEnvironmentTest, SetsTheTerminalAndTheLocaleOnceEach) {
  Set("TERM", "dumb");
  Set("LC_ALL", "POSIX");
  const std::vector<std::string> environment = ProgramEnvironment({"vt100", {}, {"LC_*"}});
  EXPECT_EQ(Entries(environment, "TERM"), std::vector<std::string>{"TERM=vt100"});
  EXPECT_EQ(Entries(environment, "LANG"), std::vector<std::string>{"LANG=C.UTF-8"});
  EXPECT_EQ(Entries(environment, "LC_ALL"), std::vector<std::string>{"LC_ALL=C.UTF-8"});
}

// LESSHISTFILE matches the removal pattern "LESS*" and must still arrive: removal applies to
// inherited names, not to the caller's entries.
TEST_F(ProgramEnvironmentTest, TheCallersEntriesWin) {
  Set("HOME", "/home/someone");
  const std::vector<std::string> environment =
      ProgramEnvironment({"xterm", {"HOME=/tmp/empty", "LANG=C", "LESSHISTFILE=-"}, {"LESS*"}});
  EXPECT_EQ(Entries(environment, "HOME"), std::vector<std::string>{"HOME=/tmp/empty"});
  EXPECT_EQ(Entries(environment, "LANG"), std::vector<std::string>{"LANG=C"});
  EXPECT_EQ(Entries(environment, "LESSHISTFILE"), std::vector<std::string>{"LESSHISTFILE=-"});
}

}  // namespace
