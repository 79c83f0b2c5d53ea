// The reader executables the binder copies: the built reader and a bound
// one pass; copies of the built reader damaged in one way each are refused,
// each for its own reason.
#include "binder/reader_executable.h"

#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "binder/reader_slot.h"
#include "tests/binder/binder_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;
using FileHeader = std::conditional_t<sizeof(void*) == 8, Elf64_Ehdr, Elf32_Ehdr>;
using ProgramHeader = std::conditional_t<sizeof(void*) == 8, Elf64_Phdr, Elf32_Phdr>;

// Copied out rather than read through a cast pointer, because a byte vector promises no alignment
// for the struct. The file must hold at least a whole header; this is not checked.
FileHeader HeaderOf(const Bytes& file) {
  FileHeader h;
  std::memcpy(&h, file.data(), sizeof h);
  return h;
}

// Edits a copy of the header and writes it back over the old one. The file's length and everything
// behind the header stay as they were, so a case changes just the fields it names.
void ChangeHeader(Bytes& file, const std::function<void(FileHeader&)>& change) {
  FileHeader h = HeaderOf(file);
  change(h);
  std::memcpy(file.data(), &h, sizeof h);
}

// Gives the loaded segment that holds the slot no file bytes from the slot on.
void UnloadTheSlot(Bytes& file, size_t slot) {
  FileHeader h = HeaderOf(file);
  // Walks the program header table from e_phoff. Each entry is copied out, and written back only
  // if it is the one to change.
  for (unsigned i = 0; i < h.e_phnum; ++i) {
    ProgramHeader p;
    uint8_t* at = file.data() + h.e_phoff + i * sizeof p;
    std::memcpy(&p, at, sizeof p);
    // The range is half open: a slot exactly at p_offset + p_filesz belongs to no bytes of this
    // segment.
    if (p.p_type == PT_LOAD && p.p_offset <= slot && slot < p.p_offset + p.p_filesz) {
      // With a segment at 0x1000 and the slot at 0x1800, the new size is 0x800, so the segment's
      // file bytes end right where the slot begins. The bytes themselves stay in the file, so it
      // is not cut short and must be refused for the slot alone.
      p.p_filesz = slot - p.p_offset;
      std::memcpy(at, &p, sizeof p);
    }
  }
}

struct StubCase {
  const char* name;
  // The slot comes by value: a case may use the offset to aim its damage but cannot move it for
  // the check that follows.
  std::function<void(Bytes&, size_t slot)> damage;
  std::string problem;
};

// Names the case in GoogleTest's output, where the struct would otherwise be shown as raw bytes.
void PrintTo(const StubCase& c, std::ostream* out) {
  *out << c.name;
}

class CopiedReader : public testing::TestWithParam<StubCase> {};

TEST_P(CopiedReader, MustBeAWholeExecutableOfThisMachine) {
  Bytes file = ReadBytes(BinaryDir() / "bin" / "reader");
  std::string error;
  // The slot is located while the copy is still intact, since several cases damage what a search
  // or a header check may depend on. Without a valid offset the rest would mean nothing, hence the
  // ASSERT.
  const size_t slot = LocateSlot(file, error);
  ASSERT_EQ(error, "");
  GetParam().damage(file, slot);
  const std::string problem = CheckReaderExecutable(file, slot);
  if (GetParam().problem.empty()) {
    EXPECT_EQ(problem, "");
  } else {
    EXPECT_NE(problem.find(GetParam().problem), std::string::npos) << problem;
  }
}

// CutAfterTheSlot keeps the whole slot and drops what follows, so finding the slot is not enough
// to pass. Moving e_shoff to the file's size leaves no byte for the section table. BigEndian flips
// only the byte-order mark: the x86-64 machine number 62, stored as 3E 00, is then read as 0x3E00,
// which is 15872.
INSTANTIATE_TEST_SUITE_P(
    Damage, CopiedReader,
    testing::Values(
        StubCase{"Whole", [](Bytes&, size_t) {}, ""},
        StubCase{"CutAfterTheSlot",
                 [](Bytes& f, size_t slot) { f.resize(slot + bound_slot::kSlotSize); },
                 "it is cut short: it has "},
        StubCase{"OneByteShort", [](Bytes& f, size_t) { f.pop_back(); }, "it is cut short"},
        StubCase{
            "SectionTablePastTheEnd",
            [](Bytes& f, size_t) { ChangeHeader(f, [&](FileHeader& h) { h.e_shoff = f.size(); }); },
            "it is cut short"},
        StubCase{"NotElf", [](Bytes& f, size_t) { f[1] = 'X'; }, "it is not an ELF executable"},
        StubCase{"TheOtherKnownMachine",
                 [](Bytes& f, size_t) {
                   // Swaps the two known Linux machines. The expected problem is empty, because a
                   // stub need not be for the machine the binder runs on.
                   ChangeHeader(f, [](FileHeader& h) {
                     h.e_machine = h.e_machine == EM_AARCH64 ? EM_X86_64 : EM_AARCH64;
                   });
                 },
                 ""},
        StubCase{"RiscV",
                 [](Bytes& f, size_t) {
                   ChangeHeader(f, [](FileHeader& h) { h.e_machine = EM_RISCV; });
                 },
                 "it is a program for a machine the binder does not know (ELF class 2, byte "
                 "order 1, machine 243); it binds readers for linux-x86_64, linux-arm64 and "
                 "windows-x86_64"},
        StubCase{"OtherWordSize",
                 [](Bytes& f, size_t) {
                   // Only the class byte in e_ident changes; the other fields keep their places
                   // and values, so the refusal has to come from that byte.
                   ChangeHeader(f, [](FileHeader& h) {
                     h.e_ident[EI_CLASS] =
                         h.e_ident[EI_CLASS] == ELFCLASS64 ? ELFCLASS32 : ELFCLASS64;
                   });
                 },
                 "a machine the binder does not know (ELF class 1"},
        StubCase{"BigEndian", [](Bytes& f, size_t) { f[EI_DATA] = ELFDATA2MSB; },
                 "a machine the binder does not know (ELF class 2, byte order 2, machine 15872)"},
        StubCase{
            "Relocatable",
            [](Bytes& f, size_t) { ChangeHeader(f, [](FileHeader& h) { h.e_type = ET_REL; }); },
            "it is an ELF file of type 1, not an executable program"},
        StubCase{"NoProgramHeaders",
                 [](Bytes& f, size_t) { ChangeHeader(f, [](FileHeader& h) { h.e_phnum = 0; }); },
                 "its ELF headers are damaged"},
        StubCase{"SlotNotLoaded", UnloadTheSlot,
                 "its bound-manuscript slot lies outside the parts of the program that are "
                 "loaded"}),
    [](const auto& param_info) { return param_info.param.name; });

// The machine a stub is for is read from its header, whichever machine the
// binder runs on; other machines' and damaged headers give none.
TEST(CopiedReader, TellsTheMachineFromTheHeader) {
  const Bytes native = ReadBytes(BinaryDir() / "bin" / "reader");
  // Without this, two null pointers would compare equal below and the test would pass with no
  // machine found.
  ASSERT_NE(BinderMachine(), nullptr);
  EXPECT_EQ(ReaderMachineOf(native), BinderMachine());
  struct Case {
    uint16_t code;
    const char* machine;  // nullptr: none
  };
  for (Case c : {Case{EM_X86_64, "linux-x86_64"}, Case{EM_AARCH64, "linux-arm64"},
                 Case{EM_RISCV, nullptr}, Case{EM_386, nullptr}}) {
    Bytes file = native;
    // Only the machine code differs from the native reader, so the answer has to follow e_machine.
    ChangeHeader(file, [&](FileHeader& h) { h.e_machine = c.code; });
    const ReaderMachine* found = ReaderMachineOf(file);
    EXPECT_EQ(found, c.machine == nullptr ? nullptr : MachineNamed(c.machine)) << c.code;
  }
  // The first 40 bytes include the ELF mark and the machine field at offset 18, but not the whole
  // 64-byte header, and a partial header must give no machine.
  EXPECT_EQ(ReaderMachineOf(Bytes(native.begin(), native.begin() + 40)), nullptr);
}

// The stub cross-built for arm64 passes as it is, with its own machine.
TEST(CopiedReader, TheArm64StubPasses) {
  const std::filesystem::path stub = BinaryDir() / "bin" / "linux-arm64" / "reader";
  if (!std::filesystem::exists(stub)) GTEST_SKIP() << "no arm64 stub was cross-built here";
  Bytes file = ReadBytes(stub);
  std::string error;
  const size_t slot = LocateSlot(file, error);
  ASSERT_EQ(error, "");
  // The check has to work on a stub for another machine than the one running the test, so it must
  // go by the file's own header.
  EXPECT_EQ(CheckReaderExecutable(file, slot), "");
  EXPECT_EQ(ReaderMachineOf(file), MachineNamed("linux-arm64"));
}

// Binding must leave a reader that can itself be taken as a stub: its slot can still be located
// and its headers still agree with the file. The guide has to be built before this test runs.
TEST(CopiedReader, ABoundReaderPasses) {
  Bytes guide = ReadBytes(BinaryDir() / "guide");
  std::string error;
  const size_t slot = LocateSlot(guide, error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(CheckReaderExecutable(guide, slot), "");
}

}  // namespace
