// The Windows readers the binder copies: a small PE executable laid out as
// the Windows stub is (the slot in the raw data of its data section) passes;
// copies damaged in one way each are refused, each for its own reason.
#include "binder/pe_executable.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "binder/reader_executable.h"
#include "binder/reader_machine.h"
#include "manuscript/bound_slot_format.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The offsets build on one another: the PE header at 0x40 puts the optional header at 0x58 and the
// section table at 0x148. Its two 40-byte entries end at 0x198, so they fit below .text at 0x200,
// and .data follows at 0x400.
constexpr size_t kPeAt = 0x40;
constexpr size_t kOptionalAt = kPeAt + 24;
constexpr size_t kOptionalSize = 0xF0;
constexpr size_t kSectionsAt = kOptionalAt + kOptionalSize;
constexpr size_t kTextAt = 0x200;
constexpr size_t kTextSize = 0x200;
constexpr size_t kDataAt = kTextAt + kTextSize;
// Rounds up to a whole multiple of 0x200. The extra 0x20 leaves 0x10 bytes in front of the slot
// and at least 0x10 behind it, so the intact slot lies wholly inside .data.
constexpr size_t kDataSize = (bound_slot::kSlotSize + 0x20 + 0x1FF) & ~size_t{0x1FF};
constexpr size_t kSlotAt = kDataAt + 0x10;

// Writes the low `size` bytes of the value, lowest first, as PE fields are stored: 0x8664 in two
// bytes becomes 64 86. The file must already reach past at + size, since nothing here makes it
// grow.
void Put(Bytes& file, size_t at, uint32_t value, unsigned size) {
  for (unsigned i = 0; i < size; ++i) file[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Memory address and file offset are given the same number, as are the two sizes, so a position in
// the file is also its position in memory. Entry 1 starts at 0x148 + 40 = 0x170.
void PutSection(Bytes& file, unsigned index, size_t rawAt, size_t size) {
  const size_t header = kSectionsAt + index * 40;
  Put(file, header + 8, static_cast<uint32_t>(size), 4);    // size in memory
  Put(file, header + 12, static_cast<uint32_t>(rawAt), 4);  // address in memory
  Put(file, header + 16, static_cast<uint32_t>(size), 4);   // raw size
  Put(file, header + 20, static_cast<uint32_t>(rawAt), 4);  // raw data
}

// MZ, the PE signature, an x86-64 executable's file header, a PE32+
// optional header and two sections, .text and .data.
Bytes SmallWindowsReader() {
  // The file ends exactly where the raw data of .data ends, so losing even one byte leaves that
  // section incomplete.
  Bytes file(kDataAt + kDataSize, 0);
  file[0] = 'M';
  file[1] = 'Z';
  Put(file, 0x3C, kPeAt, 4);
  Put(file, kPeAt, 0x00004550, 4);
  Put(file, kPeAt + 4, 0x8664, 2);
  Put(file, kPeAt + 6, 2, 2);
  Put(file, kPeAt + 20, kOptionalSize, 2);
  Put(file, kPeAt + 22, 0x0022, 2);  // executable, large addresses
  Put(file, kOptionalAt, 0x20B, 2);
  PutSection(file, 0, kTextAt, kTextSize);
  PutSection(file, 1, kDataAt, kDataSize);
  return file;
}

struct PeCase {
  const char* name;
  // The slot offset is passed by reference, so a case can misplace the slot and leave the bytes as
  // they are.
  std::function<void(Bytes&, size_t& slot)> damage;
  std::string problem;  // empty: it passes
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const PeCase& c, std::ostream* out) {
  *out << c.name;
}

class CopiedWindowsReader : public testing::TestWithParam<PeCase> {};

TEST_P(CopiedWindowsReader, MustBeAWholeX8664Executable) {
  Bytes file = SmallWindowsReader();
  size_t slot = kSlotAt;
  GetParam().damage(file, slot);
  // The binder's one check of a stub hands a PE to the PE check.
  const std::string problem = CheckReaderExecutable(file, slot);
  if (GetParam().problem.empty()) {
    EXPECT_EQ(problem, "");
  } else {
    // Only a part of the message has to match, so a case can leave out text that varies, such as
    // the file's length.
    EXPECT_NE(problem.find(GetParam().problem), std::string::npos) << problem;
  }
}

// Each case breaks one thing, so that no other check can answer for it. A cut to 0x48 keeps the
// pointer at 0x3C but only 8 bytes of the PE header it leads to. 60000 sections would need
// 2,400,000 bytes of table. 0x2022 adds the library bit to 0x0022. A slot at kDataAt - 8 starts in
// .text and runs into .data. In the last case .data keeps its raw bytes but occupies only 0x100 in
// memory, which ends before the slot does.
INSTANTIATE_TEST_SUITE_P(
    Damage, CopiedWindowsReader,
    testing::Values(
        PeCase{"Whole", [](Bytes&, size_t&) {}, ""},
        PeCase{"CutInTheSlot", [](Bytes& f, size_t&) { f.resize(kSlotAt + 100); },
               "it is cut short: it has "},
        PeCase{"OneByteShort", [](Bytes& f, size_t&) { f.pop_back(); }, "it is cut short"},
        PeCase{"CutBeforeThePeHeader", [](Bytes& f, size_t&) { f.resize(0x48); },
               "its PE header lies beyond them"},
        PeCase{"SectionTablePastTheEnd", [](Bytes& f, size_t&) { Put(f, kPeAt + 6, 60000, 2); },
               "it is cut short"},
        PeCase{"DosProgram", [](Bytes& f, size_t&) { f[kPeAt] = 'N'; },
               "it is a DOS program, not a Windows executable"},
        PeCase{"Arm64", [](Bytes& f, size_t&) { Put(f, kPeAt + 4, 0xAA64, 2); },
               "it is a Windows program for another kind of machine (ARM64); this binder binds "
               "Windows readers for x86-64"},
        PeCase{"UnknownMachine", [](Bytes& f, size_t&) { Put(f, kPeAt + 4, 0x5064, 2); },
               "(machine 5064h)"},
        PeCase{"Library", [](Bytes& f, size_t&) { Put(f, kPeAt + 22, 0x2022, 2); },
               "not an executable program"},
        PeCase{"ThirtyTwoBitHeader", [](Bytes& f, size_t&) { Put(f, kOptionalAt, 0x10B, 2); },
               "its PE headers are damaged"},
        PeCase{"SlotInTheHeaders", [](Bytes&, size_t& slot) { slot = 0x100; },
               "its bound-manuscript slot lies outside the parts of the program that are loaded"},
        PeCase{"SlotAcrossTwoSections", [](Bytes&, size_t& slot) { slot = kDataAt - 8; },
               "lies outside the parts of the program that are loaded"},
        PeCase{"SlotBeyondTheSizeInMemory",
               [](Bytes& f, size_t&) { Put(f, kSectionsAt + 40 + 8, 0x100, 4); },
               "lies outside the parts of the program that are loaded"}),
    [](const auto& param_info) { return param_info.param.name; });

TEST(CopiedWindowsReader, OnlyMzStartsAWindowsProgram) {
  EXPECT_TRUE(LooksLikePeExecutable(SmallWindowsReader()));
  // One byte is too short to hold both letters, and must give false rather than a read past the
  // end.
  EXPECT_FALSE(LooksLikePeExecutable(Bytes{'M'}));
  EXPECT_FALSE(LooksLikePeExecutable(Bytes{0x7F, 'E', 'L', 'F'}));
}

TEST(CopiedWindowsReader, IsForWindowsOnX8664) {
  Bytes file = SmallWindowsReader();
  // Pointers are compared here, so both calls have to return the same machine entry, not merely an
  // equal one.
  EXPECT_EQ(ReaderMachineOf(file), MachineNamed("windows-x86_64"));
  Put(file, kPeAt + 4, 0xAA64, 2);
  EXPECT_EQ(ReaderMachineOf(file), nullptr);
  // 0x44 bytes hold the PE signature but stop just before the machine field, so there is no
  // machine to tell.
  EXPECT_EQ(ReaderMachineOf(Bytes(file.begin(), file.begin() + 0x44)), nullptr);
}

}  // namespace
