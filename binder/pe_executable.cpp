// The PE headers are read field by field, little-endian, from the file's
// bytes: the DOS header's pointer to the PE signature, the file header after
// it, then the section table after the optional header.
#include "binder/pe_executable.h"

#include <algorithm>
#include <cstdio>

#include "binder/diagnostics.h"
#include "manuscript/bound_slot_format.h"

namespace {

// Walks the headers of a Windows program in file order and stops at the first thing that does not
// fit. PeMachineOf goes only as far as the machine code and answers 0 on failure, while
// CheckPeExecutable goes on to the section table and answers with text. Each step relies on the
// ones before it, since an offset read from one header locates the next. Offsets are kept in 64
// bits, so that sums of 32-bit fields from a damaged file cannot wrap.
constexpr size_t kPeOffsetField = 0x3C;
constexpr size_t kFileHeaderSize = 20;  // after the four signature bytes
constexpr size_t kSectionHeaderSize = 40;
constexpr uint16_t kMachineX8664 = 0x8664;
constexpr uint16_t kOptionalMagicPe32Plus = 0x20B;
constexpr uint16_t kExecutableImage = 0x0002;
constexpr uint16_t kDynamicLibrary = 0x2000;

// Little-endian fields; 0 for one that does not lie within the file, which
// the callers have already ruled out by checking the file's length.
uint32_t Field(std::span<const uint8_t> file, uint64_t at, unsigned size) {
  uint32_t value = 0;
  for (unsigned i = size; i-- > 0;) {
    // Goes from the last byte down: the bytes 64h 86h give first 86h, then 8664h.
    value = (value << 8) | (at + i < file.size() ? file[at + i] : 0u);
  }
  return value;
}
uint16_t Word(std::span<const uint8_t> file, uint64_t at) {
  return static_cast<uint16_t>(Field(file, at, 2));
}
uint32_t Long(std::span<const uint8_t> file, uint64_t at) {
  return Field(file, at, 4);
}

std::string MachineName(uint16_t machine) {
  switch (machine) {
    case 0x014C:
      return "x86";
    case 0x01C4:
      return "ARM";
    case 0xAA64:
      return "ARM64";
    default:
      break;
  }
  // A 16-bit value has at most four hex digits, so with the "h" and the final zero six bytes are
  // used.
  char code[8];
  std::snprintf(code, sizeof code, "%04Xh", machine);
  return std::string("machine ") + code;
}

struct Section {
  uint64_t rawStart;
  uint64_t rawEnd;     // the file bytes the section has
  uint64_t loadedEnd;  // of those, the ones within its size in memory
};

Section SectionAt(std::span<const uint8_t> file, uint64_t header) {
  const uint64_t virtualSize = Long(file, header + 8);
  const uint64_t rawSize = Long(file, header + 16);
  const uint64_t rawStart = Long(file, header + 20);
  // Raw data is padded to the file alignment: with 200h raw bytes and a virtual size of 180h, only
  // the first 180h count as loaded. A virtual size above the raw size adds no file bytes, and one
  // of 0 means the raw size holds.
  const uint64_t loaded = virtualSize == 0 ? rawSize : std::min(rawSize, virtualSize);
  return {rawStart, rawStart + rawSize, rawStart + loaded};
}

}  // namespace

bool LooksLikePeExecutable(std::span<const uint8_t> file) {
  return file.size() >= 2 && file[0] == 'M' && file[1] == 'Z';
}

uint16_t PeMachineOf(std::span<const uint8_t> file) {
  if (!LooksLikePeExecutable(file) || file.size() < kPeOffsetField + 4) return 0;
  const uint64_t pe = Long(file, kPeOffsetField);
  // The signature is the bytes "PE" and two zeros, read as a little-endian number.
  if (pe + 4 + kFileHeaderSize > file.size() || Long(file, pe) != 0x00004550) return 0;
  return Word(file, pe + 4);
}

std::string CheckPeExecutable(std::span<const uint8_t> file, size_t slotOffset) {
  if (!LooksLikePeExecutable(file) || file.size() < kPeOffsetField + 4) {
    return "it is not a Windows executable";
  }
  const uint64_t pe = Long(file, kPeOffsetField);
  // With the PE header at 80h the file needs at least 98h bytes: 4 for the signature and 20 for
  // the file header.
  if (pe + 4 + kFileHeaderSize > file.size()) {
    return "it is cut short: it has " + GroupedNumber(file.size()) +
           " bytes, but its PE header lies beyond them";
  }
  if (Long(file, pe) != 0x00004550) return "it is a DOS program, not a Windows executable";
  const uint16_t machine = Word(file, pe + 4);
  // Tested before the optional header's magic, which differs in a 32-bit program, so that such a
  // file is named by its machine and not called damaged.
  if (machine != kMachineX8664) {
    return "it is a Windows program for another kind of machine (" + MachineName(machine) +
           "); this binder binds Windows readers for x86-64";
  }
  const uint16_t characteristics = Word(file, pe + 22);
  // A DLL carries the executable flag as well, so both bits are needed to tell a program from a
  // library.
  if ((characteristics & kExecutableImage) == 0 || (characteristics & kDynamicLibrary) != 0) {
    return "it is a Windows file that is not an executable program";
  }
  const uint64_t optional = pe + 4 + kFileHeaderSize;
  const uint16_t optionalSize = Word(file, pe + 20);
  if (optionalSize < 2 || optional + 2 > file.size() ||
      Word(file, optional) != kOptionalMagicPe32Plus) {
    return "its PE headers are damaged";
  }
  const unsigned sectionCount = Word(file, pe + 6);
  // The optional header's length varies, so the table is found from the size the file header
  // gives. With PE at 80h and a size of F0h it starts at 188h, and three sections end it at 200h.
  const uint64_t table = optional + optionalSize;
  uint64_t end = table + uint64_t{sectionCount} * kSectionHeaderSize;
  bool slotInSection = false;
  // Entries are read only when the whole table is in the file; otherwise the end already lies past
  // the file and is reported below.
  if (end <= file.size()) {
    for (unsigned i = 0; i < sectionCount; ++i) {
      const Section s = SectionAt(file, table + uint64_t{i} * kSectionHeaderSize);
      // A section without raw data takes no room in the file, so its start is not allowed to move
      // the end.
      if (s.rawEnd > s.rawStart) end = std::max(end, s.rawEnd);
      if (s.rawStart <= slotOffset && slotOffset + bound_slot::kSlotSize <= s.loadedEnd)
        slotInSection = true;
    }
  }
  // Comes before the slot test, because a table that was cut off leaves the slot unfound and would
  // give a misleading message.
  if (end > file.size()) {
    return "it is cut short: it has " + GroupedNumber(file.size()) +
           " bytes, but its own headers describe " + GroupedNumber(end);
  }
  if (!slotInSection) {
    return "its bound-manuscript slot lies outside the parts of the program that are loaded";
  }
  return "";
}
