// Reading the binder's inputs with their limit, and telling two names of
// one file from two files.
#include "binder/file_access.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/binder/binder_fixture.h"

namespace fs = std::filesystem;

namespace {

// Checks a bounded file read against a table of sizes and limits, and a same-file test against
// several names for one file. The fixture's scratch folder, dir, holds what the tests write. The
// first test covers the outcome, the bytes handed back and the error text; the second builds links
// and a copy and compares their paths.
class FileAccess : public ScratchFolder {};

TEST_F(FileAccess, AnInputIsReadOnlyUpToItsLimit) {
  struct Case {
    std::string path;  // in the scratch folder unless absolute
    size_t size;       // written there first
    size_t limit;
    ReadOutcome outcome;
  };
  // The limit itself still fits: 10 bytes under a limit of 10 are read, 11 are too large.
  const Case cases[] = {
      {"empty", 0, 10, ReadOutcome::kRead},
      {"at", 10, 10, ReadOutcome::kRead},
      {"over", 11, 10, ReadOutcome::kTooLarge},
      {"large", 1 << 20, 70000, ReadOutcome::kTooLarge},
      {"/dev/zero", 0, 70000, ReadOutcome::kTooLarge},  // endless
      {"/dev/null", 0, 10, ReadOutcome::kRead},
      {"missing", 0, 10, ReadOutcome::kFailed},
  };
  for (const Case& c : cases) {
    std::string path = c.path[0] == '/' ? c.path : (dir / c.path).string();
    // "missing" must not be created here, or opening it would succeed.
    if (c.path[0] != '/' && c.path != "missing") WriteText(path, std::string(c.size, 'b'));
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_EQ(ReadWholeFile(path, c.limit, bytes, error), c.outcome) << c.path;
    if (c.outcome == ReadOutcome::kRead) {
      EXPECT_EQ(bytes, std::vector<uint8_t>(c.size, 'b')) << c.path;
    } else {
      // A refused read must leave no partial bytes behind.
      EXPECT_TRUE(bytes.empty()) << c.path;
    }
    if (c.outcome == ReadOutcome::kFailed) {
      EXPECT_NE(error.find("cannot open"), std::string::npos);
    }
  }
}

TEST_F(FileAccess, OneFileUnderAnyNameIsTheSameFile) {
  WriteText(dir / "a", "same text");
  // Equal text in a second file, so that comparing contents would give the wrong answer.
  WriteText(dir / "copy", "same text");
  fs::create_symlink(dir / "a", dir / "symbolic");
  fs::create_hard_link(dir / "a", dir / "hard");
  fs::create_directory(dir / "sub");
  const std::string a = (dir / "a").string();
  EXPECT_TRUE(IsSameFile(a, a));
  EXPECT_TRUE(IsSameFile(a, (dir / "sub" / ".." / "a").string()));
  EXPECT_TRUE(IsSameFile(a, (dir / "symbolic").string()));
  EXPECT_TRUE(IsSameFile((dir / "hard").string(), (dir / "symbolic").string()));
  EXPECT_FALSE(IsSameFile(a, (dir / "copy").string()));
  EXPECT_FALSE(IsSameFile(a, (dir / "missing").string()));
  // The two names are equal strings, yet a file that does not exist is not the same as itself.
  EXPECT_FALSE(IsSameFile((dir / "missing").string(), (dir / "missing").string()));
}

}  // namespace
