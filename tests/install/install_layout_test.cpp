// What `cmake --install` yields: every file in its place with the right
// mode, the installed reader being the guide, and the installed binder
// binding with the stub installed beside it under the same prefix.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/install/command_run.h"
#include "tests/install/elf_file.h"
#include "tests/install/installed_tree.h"

namespace fs = std::filesystem;

namespace {

// Each machine's bare reader lies in a folder named after the machine.
constexpr char kStub[] = "libexec/bound-reader/" READER_HOST_MACHINE "/reader";

// The machines other than this build's own that it cross-built stubs for.
std::vector<std::string> ForeignMachines() {
  std::vector<std::string> machines;
  std::string list = READER_FOREIGN_MACHINES;
  for (size_t start = 0; start < list.size();) {
    size_t end = std::min(list.find(',', start), list.size());
    machines.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return machines;
}

constexpr char kSmallBook[] =
    "@title Install Check\n"
    "@section First\n"
    "The first line of the small book.\n"
    "@section Second\n"
    "Its {b}second{/b} section.\n";

// The names of an ELF file's sections that hold debugging information
// (.debug_*); a bare "?" when the file is no 64-bit ELF file.
std::vector<std::string> DebugSections(const fs::path& path) {
  const std::optional<ElfContents> elf = ReadElf(path);
  if (!elf) return {"?"};
  std::vector<std::string> found;
  for (const std::string& name : elf->sections) {
    if (name.rfind(".debug", 0) == 0) found.push_back(name);
  }
  return found;
}

bool Executable(const fs::path& path) {
  return (fs::status(path).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

class InstallLayout : public InstalledTree {
 protected:
  void SetUp() override { ASSERT_FALSE(Prefix().empty()) << InstallLog(); }
};

TEST_F(InstallLayout, PutsEveryFileInItsPlace) {
  struct Expected {
    const char* path;
    bool executable;
  };
  const Expected files[] = {
      {"bin/reader", true},
      {"bin/binder", true},
      {kStub, true},
      {"share/man/man1/reader.1", false},
      {"share/man/man1/binder.1", false},
  };
  for (const Expected& file : files) {
    SCOPED_TRACE(file.path);
    fs::path path = Prefix() / file.path;
    ASSERT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(Executable(path), file.executable);
  }
  EXPECT_EQ(FileText(Prefix() / "share/man/man1/reader.1"),
            FileText(SourceDir() / "docs/reader.1"));
  EXPECT_EQ(FileText(Prefix() / "share/man/man1/binder.1"),
            FileText(SourceDir() / "docs/binder.1"));
}

// With its output on a pipe a reader writes its whole book there: the
// installed command carries the guide, the stub carries no book at all.
TEST_F(InstallLayout, ReaderIsTheGuideAndTheStubIsBare) {
  CommandResult guide = RunCommand({(Prefix() / "bin/reader").string()});
  EXPECT_EQ(guide.status, 0) << guide.err;
  EXPECT_NE(guide.out.find("Welcome"), std::string::npos);
  EXPECT_NE(guide.out.find("Binding a manuscript"), std::string::npos);

  CommandResult stub = RunCommand({(Prefix() / kStub).string()});
  EXPECT_EQ(stub.status, 1);
  EXPECT_TRUE(stub.out.empty());
  EXPECT_FALSE(stub.err.empty());
}

// The installed guide sits beside the installed binder; the binder must copy
// the bare stub under its prefix whatever stands there: the guide, nothing,
// or a file that is no reader at all (which it would refuse to copy).
TEST_F(InstallLayout, BinderBindsWithTheStubUnderItsPrefix) {
  enum class BesideBinder { kTheGuide, kNothing, kNoReader };
  for (BesideBinder beside :
       {BesideBinder::kTheGuide, BesideBinder::kNothing, BesideBinder::kNoReader}) {
    SCOPED_TRACE(static_cast<int>(beside));
    fs::path prefix = CopyWithout(beside == BesideBinder::kTheGuide ? "" : "bin/reader");
    if (beside == BesideBinder::kNoReader) std::ofstream(prefix / "bin/reader") << "not a reader\n";
    fs::path source = prefix / "book.txt", book = prefix / "book";
    { std::ofstream(source) << kSmallBook; }
    CommandResult bind =
        RunCommand({(prefix / "bin/binder").string(), source.string(), "-o", book.string()});
    ASSERT_EQ(bind.status, 0) << bind.err;
    EXPECT_EQ(fs::file_size(book), fs::file_size(Prefix() / kStub));

    CommandResult read = RunCommand({book.string()});
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_NE(read.out.find("The first line of the small book."), std::string::npos);
    EXPECT_NE(read.out.find("Its second section."), std::string::npos);
    EXPECT_EQ(read.out.find("Welcome"), std::string::npos);

    CommandResult extracted =
        RunCommand({(prefix / "bin/binder").string(), "--extract", book.string()});
    EXPECT_EQ(extracted.status, 0) << extracted.err;
    EXPECT_NE(extracted.out.find("@section Second"), std::string::npos);
    fs::remove_all(prefix.parent_path());
  }
}

// Every book is a copy of the stub, so the stub and the readers made from it
// carry no debugging information, in the build tree as installed.
TEST_F(InstallLayout, ReadersCarryNoDebuggingInformation) {
  if (!READER_STUB_STRIPPED) GTEST_SKIP() << "this build keeps the reader's symbols";
  const fs::path readers[] = {Prefix() / kStub, Prefix() / "bin/reader", BinaryDir() / "bin/reader",
                              BinaryDir() / "guide"};
  for (const fs::path& reader : readers) {
    EXPECT_EQ(DebugSections(reader), std::vector<std::string>{}) << reader;
  }
  // What was taken out is kept beside the bare reader, where the check sees it.
  EXPECT_FALSE(DebugSections(BinaryDir() / "bin/reader.debug").empty());
}

// An installation made before the stubs had a folder per machine kept this
// machine's stub in bound-reader/ itself: a binder put there finds it still.
TEST_F(InstallLayout, AStubOfAnOlderLayoutIsFound) {
  fs::path prefix = CopyWithout(kStub);
  fs::copy_file(Prefix() / kStub, prefix / "libexec/bound-reader/reader");
  fs::remove(prefix / "bin/reader");  // else the guide there would be copied
  fs::path source = prefix / "book.txt", book = prefix / "book";
  { std::ofstream(source) << kSmallBook; }
  CommandResult bind =
      RunCommand({(prefix / "bin/binder").string(), source.string(), "-o", book.string()});
  ASSERT_EQ(bind.status, 0) << bind.err;
  CommandResult read = RunCommand({book.string()});
  EXPECT_NE(read.out.find("The first line of the small book."), std::string::npos);
  fs::remove_all(prefix.parent_path());
}

// Binds SOURCE with --for all where this build made every machine's stub.
// A build that could cross-build only some (no sysroot, no cross compiler)
// binds each of them by its own --for, under the names --for all gives:
// --for all needs every machine's stub and rightly refuses without one.
void BindForEveryBuiltMachine(const std::string& binder, const fs::path& source,
                              const fs::path& book, const std::vector<std::string>& machines) {
  if (std::string_view(READER_MISSING_MACHINES).empty()) {
    CommandResult bind = RunCommand({binder, source.string(), "-o", book.string(), "--for", "all"});
    ASSERT_EQ(bind.status, 0) << bind.err;
    return;
  }
  for (const std::string& machine : machines) {
    const bool windows = machine.rfind("windows-", 0) == 0;
    const std::string output = windows ? book.string() : book.string() + "-" + machine;
    CommandResult bind = RunCommand({binder, source.string(), "-o", output, "--for", machine});
    ASSERT_EQ(bind.status, 0) << machine << ": " << bind.err;
  }
}

// Every stub this build made is installed, each machine's in its folder, and
// the installed binder binds a book for each with --for all.
TEST_F(InstallLayout, EveryMachinesStubIsInstalled) {
  const std::vector<std::string> foreign = ForeignMachines();
  if (foreign.empty()) GTEST_SKIP() << "this build cross-built no stub for another machine";
  fs::path source = NewScratchFolder() / "book.txt";
  { std::ofstream(source) << kSmallBook; }
  const fs::path book = source.parent_path() / "book";
  std::vector<std::string> machines = foreign;
  machines.push_back(READER_HOST_MACHINE);
  BindForEveryBuiltMachine((Prefix() / "bin/binder").string(), source, book, machines);
  for (const std::string& machine : machines) {
    SCOPED_TRACE(machine);
    // Windows runs only programs named .exe: its stub and its book are so.
    const bool windows = machine.rfind("windows-", 0) == 0;
    const fs::path stub =
        Prefix() / "libexec/bound-reader" / machine / (windows ? "reader.exe" : "reader");
    ASSERT_TRUE(fs::is_regular_file(stub));
    EXPECT_TRUE(Executable(stub));
    if (machine != READER_HOST_MACHINE) {
      EXPECT_EQ(FileText(stub), FileText(BinaryDir() / "bin" / machine / stub.filename()));
    }
    const fs::path written = windows ? book.string() + ".exe" : book.string() + "-" + machine;
    ASSERT_TRUE(fs::is_regular_file(written));
    EXPECT_EQ(fs::file_size(written), fs::file_size(stub));
  }
  fs::remove_all(source.parent_path());
}

TEST_F(InstallLayout, BinderWithoutAnyStubFailsAndWritesNothing) {
  fs::path prefix = CopyWithout(kStub);
  fs::remove(prefix / "bin/reader");
  fs::path source = prefix / "book.txt", book = prefix / "book";
  { std::ofstream(source) << kSmallBook; }
  CommandResult bind =
      RunCommand({(prefix / "bin/binder").string(), source.string(), "-o", book.string()});
  EXPECT_EQ(bind.status, 1);
  EXPECT_NE(bind.err.find("reader"), std::string::npos) << bind.err;
  EXPECT_FALSE(fs::exists(book));
  fs::remove_all(prefix.parent_path());
}

}  // namespace
