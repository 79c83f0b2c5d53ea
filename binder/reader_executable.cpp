// The ELF headers are read field by field from the file's bytes, in the byte
// order and word size of the machines the binder knows (64-bit, least
// significant byte first), whatever machine the binder itself runs on.
#include "binder/reader_executable.h"

#include <elf.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

#include "binder/diagnostics.h"
#include "binder/pe_executable.h"
#include "manuscript/bound_slot_format.h"

namespace {

// The end of a range of the file, saturated so that a damaged header cannot
// wrap around to a small number.
uint64_t EndOf(uint64_t offset, uint64_t size) {
  return size > std::numeric_limits<uint64_t>::max() - offset ? std::numeric_limits<uint64_t>::max()
                                                              : offset + size;
}

// A little-endian field of `size` bytes at `at`; the caller has checked that
// the record holding it lies in the file.
uint64_t Field(std::span<const uint8_t> file, uint64_t at, size_t size) {
  uint64_t value = 0;
  for (size_t i = size; i-- > 0;) value = value << 8 | file[at + i];
  return value;
}

#define READ_FIELD(record, field, base) \
  Field(file, (base) + offsetof(record, field), sizeof(record::field))

// The fields of the headers that the check looks at.
struct FileHeader {
  uint64_t type, phoff, shoff, phentsize, phnum, shentsize, shnum;
};
struct Segment {
  uint64_t type, offset, filesz;
};
struct Section {
  uint64_t type, offset, size;
};

bool Holds(std::span<const uint8_t> file, uint64_t at, uint64_t size) {
  return EndOf(at, size) <= file.size();
}

bool ReadFileHeader(std::span<const uint8_t> file, FileHeader& h) {
  if (!Holds(file, 0, sizeof(Elf64_Ehdr))) return false;
  h = {READ_FIELD(Elf64_Ehdr, e_type, 0),  READ_FIELD(Elf64_Ehdr, e_phoff, 0),
       READ_FIELD(Elf64_Ehdr, e_shoff, 0), READ_FIELD(Elf64_Ehdr, e_phentsize, 0),
       READ_FIELD(Elf64_Ehdr, e_phnum, 0), READ_FIELD(Elf64_Ehdr, e_shentsize, 0),
       READ_FIELD(Elf64_Ehdr, e_shnum, 0)};
  return true;
}

bool ReadSegment(std::span<const uint8_t> file, uint64_t at, Segment& p) {
  if (!Holds(file, at, sizeof(Elf64_Phdr))) return false;
  p = {READ_FIELD(Elf64_Phdr, p_type, at), READ_FIELD(Elf64_Phdr, p_offset, at),
       READ_FIELD(Elf64_Phdr, p_filesz, at)};
  return true;
}

bool ReadSection(std::span<const uint8_t> file, uint64_t at, Section& s) {
  if (!Holds(file, at, sizeof(Elf64_Shdr))) return false;
  s = {READ_FIELD(Elf64_Shdr, sh_type, at), READ_FIELD(Elf64_Shdr, sh_offset, at),
       READ_FIELD(Elf64_Shdr, sh_size, at)};
  return true;
}

#undef READ_FIELD

// What the headers describe of the file: how far its bytes must reach, and
// whether the slot lies in a loaded segment.
struct Described {
  uint64_t end = 0;
  bool slotLoaded = false;
  bool damaged = false;
};

void DescribeSegments(std::span<const uint8_t> file, const FileHeader& h, size_t slot,
                      Described& d) {
  d.end = std::max(d.end, EndOf(h.phoff, h.phnum * h.phentsize));
  for (uint64_t i = 0; i < h.phnum; ++i) {
    Segment p;
    if (!ReadSegment(file, EndOf(h.phoff, i * sizeof(Elf64_Phdr)), p)) return;
    d.end = std::max(d.end, EndOf(p.offset, p.filesz));
    if (p.type == PT_LOAD && p.offset <= slot &&
        EndOf(slot, bound_slot::kSlotSize) <= EndOf(p.offset, p.filesz)) {
      d.slotLoaded = true;
    }
  }
}

void DescribeSections(std::span<const uint8_t> file, const FileHeader& h, Described& d) {
  if (h.shoff == 0) return;
  if (h.shentsize != sizeof(Elf64_Shdr)) {
    d.damaged = true;
    return;
  }
  // With very many sections the count is kept in the first section header.
  uint64_t count = h.shnum;
  Section first;
  if (count == 0 && ReadSection(file, h.shoff, first)) count = first.size;
  d.end = std::max(d.end, EndOf(h.shoff, std::max<uint64_t>(count, 1) * sizeof(Elf64_Shdr)));
  for (uint64_t i = 0; i < count; ++i) {
    Section s;
    if (!ReadSection(file, EndOf(h.shoff, i * sizeof(Elf64_Shdr)), s)) return;
    if (s.type != SHT_NOBITS && s.type != SHT_NULL)
      d.end = std::max(d.end, EndOf(s.offset, s.size));
  }
}

// A header as long as a 64-bit one, opening with the ELF mark.
bool IsElf(std::span<const uint8_t> file) {
  return Holds(file, 0, sizeof(Elf64_Ehdr)) && std::memcmp(file.data(), ELFMAG, SELFMAG) == 0;
}

// The machine field stands where it does in either word size, in the
// file's own byte order.
uint64_t MachineCode(std::span<const uint8_t> file) {
  const size_t at = offsetof(Elf64_Ehdr, e_machine);
  return file[EI_DATA] == ELFDATA2MSB ? uint64_t{file[at]} << 8 | file[at + 1]
                                      : Field(file, at, sizeof(Elf64_Half));
}

}  // namespace

const ReaderMachine* ReaderMachineOf(std::span<const uint8_t> file) {
  if (LooksLikePeExecutable(file)) {
    const uint16_t code = PeMachineOf(file);
    for (const ReaderMachine& machine : KnownMachines()) {
      if (code != 0 && machine.peMachine == code) return &machine;
    }
    return nullptr;
  }
  if (!IsElf(file)) return nullptr;
  for (const ReaderMachine& machine : KnownMachines()) {
    if (machine.peMachine == 0 && file[EI_CLASS] == machine.elfClass &&
        file[EI_DATA] == machine.byteOrder && MachineCode(file) == machine.elfMachine) {
      return &machine;
    }
  }
  return nullptr;
}

std::string CheckReaderExecutable(std::span<const uint8_t> file, size_t slotOffset) {
  if (LooksLikePeExecutable(file)) return CheckPeExecutable(file, slotOffset);
  if (!IsElf(file)) return "it is not an ELF executable";
  if (ReaderMachineOf(file) == nullptr) {
    return "it is a program for a machine the binder does not know (ELF class " +
           std::to_string(file[EI_CLASS]) + ", byte order " + std::to_string(file[EI_DATA]) +
           ", machine " + std::to_string(MachineCode(file)) + "); it binds readers for " +
           KnownMachineNames();
  }
  FileHeader h;
  ReadFileHeader(file, h);
  if (h.type != ET_EXEC && h.type != ET_DYN) {
    return "it is an ELF file of type " + std::to_string(h.type) + ", not an executable program";
  }
  Described d;
  d.damaged = h.phnum == 0 || h.phentsize != sizeof(Elf64_Phdr);
  if (!d.damaged) DescribeSegments(file, h, slotOffset, d);
  DescribeSections(file, h, d);
  if (d.damaged) return "its ELF headers are damaged";
  if (d.end > file.size()) {
    return "it is cut short: it has " + GroupedNumber(file.size()) +
           " bytes, but its own headers describe " + GroupedNumber(d.end);
  }
  if (!d.slotLoaded) {
    return "its bound-manuscript slot lies outside the parts of the program that are loaded";
  }
  return "";
}
