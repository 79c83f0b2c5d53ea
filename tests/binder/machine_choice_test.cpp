// Binding for a machine: --for picks the stub of the machine named, --for
// all writes one reader per machine, and a stub that is not for the machine
// asked for, or for none the binder knows, is refused with nothing written.
// The Linux stubs here are copies of the built reader with the machine in
// their header changed, so the tests need no cross-built one; the Windows
// stub is the cross-built one.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "binder/binder_run.h"
#include "binder/reader_executable.h"
#include "binder/reader_machine.h"
#include "binder/reader_slot.h"
#include "tests/binder/binder_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr char kSource[] = "@title Machines\nThe one line of the book.\n";

// The built reader with `code` as its machine.
std::vector<uint8_t> StubFor(uint16_t code) {
  std::vector<uint8_t> stub = ReadBytes(BinaryDir() / "bin" / "reader");
  std::memcpy(stub.data() + offsetof(Elf64_Ehdr, e_machine), &code, sizeof code);
  return stub;
}

class MachineChoice : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    WriteText(dir / "book.txt", kSource);
    for (const ReaderMachine& machine : KnownMachines()) {
      fs::create_directories(dir / "stubs" / machine.name);
      if (machine.peMachine == 0) {
        WriteBytes(StubPath(machine.name), StubFor(machine.elfMachine));
      } else if (fs::exists(BuiltStub(machine))) {
        fs::copy_file(BuiltStub(machine), StubPath(machine.name));
      } else {
        GTEST_SKIP() << "no stub was cross-built for " << machine.name << " (its cross compiler "
                     << "is missing: scripts/ensure-packages.sh --with-cross installs it)";
      }
    }
  }
  fs::path StubPath(const std::string& machine) const {
    return dir / "stubs" / machine / MachineNamed(machine)->program;
  }
  void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    WriteText(path, std::string(bytes.begin(), bytes.end()));
  }
  // The binder run with the stubs of the scratch folder as its own.
  BinderResult Run(std::vector<std::string> args) {
    args.insert(args.begin(), (dir / "book.txt").string());
    std::ostringstream out, err;
    BinderResult result;
    result.status = RunBinder(
        args, [this](const ReaderMachine& m) { return StubPath(m.name).string(); }, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
  }
  // The machine of a written reader, and whether it carries the book.
  std::string MachineOf(const fs::path& path) {
    const std::vector<uint8_t> file = ReadBytes(path);
    const ReaderMachine* machine = ReaderMachineOf(file);
    std::string problem;
    auto slot = std::make_unique<BoundSlot>();
    const size_t offset = LocateSlot(file, problem);
    if (problem.empty()) problem = ReadSlot(file, offset, *slot);
    if (!problem.empty()) return "no slot: " + problem;
    return machine == nullptr ? "none" : machine->name;
  }
  std::string Book(const std::string& name) const { return (dir / name).string(); }
};

TEST_F(MachineChoice, ForNamesTheMachineAndItsStub) {
  struct Case {
    std::vector<std::string> options;
    std::string machine;
  };
  const Case cases[] = {
      {{}, BinderMachine()->name},
      {{"--for", "linux-arm64"}, "linux-arm64"},
      {{"--for", "linux-x86_64"}, "linux-x86_64"},
      {{"--for", "windows-x86_64"}, "windows-x86_64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options));
    std::vector<std::string> args = {"-o", Book("book")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const BinderResult result = Run(args);
    ASSERT_EQ(result.status, 0) << result.err;
    // A book for Windows is a program there only with its .exe.
    const std::string written = c.machine == "windows-x86_64" ? Book("book.exe") : Book("book");
    EXPECT_EQ(MachineOf(written), c.machine);
    EXPECT_EQ(fs::file_size(written), fs::file_size(StubPath(c.machine)));
    fs::remove(written);
  }
}

// Every machine's reader carries the same slot: only the header differs.
TEST_F(MachineChoice, ForAllWritesOneReaderPerMachineNamedAfterIt) {
  const BinderResult result = Run({"-o", Book("book"), "--for", "all"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_FALSE(fs::exists(Book("book")));
  std::map<std::string, std::vector<uint8_t>> written;
  for (const ReaderMachine& machine : KnownMachines()) {
    const std::string name = fs::path(BookNameFor(Book("book"), machine)).filename().string();
    ASSERT_TRUE(fs::exists(Book(name))) << name;
    EXPECT_EQ(MachineOf(Book(name)), machine.name);
    EXPECT_TRUE((fs::status(Book(name)).permissions() & fs::perms::owner_exec) != fs::perms::none);
    written[machine.name] = ReadBytes(Book(name));
  }
  std::vector<uint8_t> x86 = written["linux-x86_64"], arm = written["linux-arm64"];
  ASSERT_EQ(x86.size(), arm.size());
  std::memset(x86.data() + offsetof(Elf64_Ehdr, e_machine), 0, sizeof(Elf64_Half));
  std::memset(arm.data() + offsetof(Elf64_Ehdr, e_machine), 0, sizeof(Elf64_Half));
  EXPECT_TRUE(x86 == arm);
}

// --reader names a stub of any known machine; with --for it must be that
// machine's.
TEST_F(MachineChoice, AReaderGivenIsTakenForTheMachineItIsFor) {
  const std::string arm = StubPath("linux-arm64").string();
  BinderResult result = Run({"-o", Book("book"), "--reader", arm});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(MachineOf(Book("book")), "linux-arm64");

  result = Run({"-o", Book("other"), "--reader", arm, "--for", "linux-x86_64"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "binder: " + arm +
                            ": it is a reader for linux-arm64, not for linux-x86_64; nothing was "
                            "written\n");
  EXPECT_FALSE(fs::exists(Book("other")));
}

// A stub of a machine the binder does not know, or one missing, stops the
// whole command: with --for all no machine's reader is written.
TEST_F(MachineChoice, AForeignOrMissingStubWritesNothing) {
  struct Case {
    const char* name;
    std::vector<uint8_t> arm64Stub;  // empty: none
    std::string message;
  };
  const Case cases[] = {
      {"RiscV", StubFor(EM_RISCV),
       ": not a reader the binder can copy: it is a program for a machine the binder does not "
       "know (ELF class 2, byte order 1, machine 243); it binds readers for linux-x86_64, "
       "linux-arm64 and windows-x86_64\n"},
      {"X86", StubFor(EM_X86_64), ": it is a reader for linux-x86_64, not for linux-arm64"},
      {"Missing", {}, "linux-arm64/reader"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(StubPath("linux-arm64"));
    if (!c.arm64Stub.empty()) WriteBytes(StubPath("linux-arm64"), c.arm64Stub);
    for (const char* machine : {"linux-arm64", "all"}) {
      SCOPED_TRACE(machine);
      const BinderResult result = Run({"-o", Book("book"), "--for", machine});
      EXPECT_EQ(result.status, 1);
      EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
      for (const char* name : {"book", "book-linux-x86_64", "book-linux-arm64"}) {
        EXPECT_FALSE(fs::exists(Book(name))) << name;
      }
    }
  }
}

}  // namespace
