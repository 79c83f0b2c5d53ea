// The ELF headers are read field by field from the file's bytes (copied out,
// since the file's bytes carry no alignment), in the binder's own word size
// and byte order, which are the only ones it accepts.
#include "binder/reader_executable.h"

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "binder/diagnostics.h"
#include "manuscript/bound_slot_format.h"

namespace {

#if __SIZEOF_POINTER__ == 8
using FileHeader = Elf64_Ehdr;
using ProgramHeader = Elf64_Phdr;
using SectionHeader = Elf64_Shdr;
constexpr unsigned char kClass = ELFCLASS64;
#else
using FileHeader = Elf32_Ehdr;
using ProgramHeader = Elf32_Phdr;
using SectionHeader = Elf32_Shdr;
constexpr unsigned char kClass = ELFCLASS32;
#endif

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char kByteOrder = ELFDATA2LSB;
#else
constexpr unsigned char kByteOrder = ELFDATA2MSB;
#endif

struct Machine {
  uint16_t code;
  const char* name;
};

#if defined(__x86_64__)
constexpr Machine kMachine = {EM_X86_64, "x86-64"};
#elif defined(__aarch64__)
constexpr Machine kMachine = {EM_AARCH64, "AArch64"};
#elif defined(__i386__)
constexpr Machine kMachine = {EM_386, "x86"};
#elif defined(__arm__)
constexpr Machine kMachine = {EM_ARM, "ARM"};
#elif defined(__riscv)
constexpr Machine kMachine = {EM_RISCV, "RISC-V"};
#elif defined(__powerpc64__)
constexpr Machine kMachine = {EM_PPC64, "64-bit PowerPC"};
#elif defined(__s390x__)
constexpr Machine kMachine = {EM_S390, "s390x"};
#else
#error "the binder knows no ELF machine code for this processor"
#endif

// The end of a range of the file, saturated so that a damaged header cannot
// wrap around to a small number.
uint64_t EndOf(uint64_t offset, uint64_t size) {
  return size > std::numeric_limits<uint64_t>::max() - offset ? std::numeric_limits<uint64_t>::max()
                                                              : offset + size;
}

template <typename Header>
bool ReadAt(std::span<const uint8_t> file, uint64_t offset, Header& header) {
  if (EndOf(offset, sizeof header) > file.size()) return false;
  std::memcpy(&header, file.data() + offset, sizeof header);
  return true;
}

// What the headers describe of the file: how far its bytes must reach, and
// whether the slot lies in a loaded segment.
struct Described {
  uint64_t end = 0;
  bool slotLoaded = false;
  bool damaged = false;
};

void DescribeSegments(std::span<const uint8_t> file, const FileHeader& h, size_t slot,
                      Described& d) {
  d.end = std::max(d.end, EndOf(h.e_phoff, uint64_t{h.e_phnum} * h.e_phentsize));
  for (unsigned i = 0; i < h.e_phnum; ++i) {
    ProgramHeader p;
    if (!ReadAt(file, h.e_phoff + uint64_t{i} * sizeof p, p)) return;
    d.end = std::max(d.end, EndOf(p.p_offset, p.p_filesz));
    if (p.p_type == PT_LOAD && p.p_offset <= slot &&
        EndOf(slot, bound_slot::kSlotSize) <= EndOf(p.p_offset, p.p_filesz)) {
      d.slotLoaded = true;
    }
  }
}

void DescribeSections(std::span<const uint8_t> file, const FileHeader& h, Described& d) {
  if (h.e_shoff == 0) return;
  if (h.e_shentsize != sizeof(SectionHeader)) {
    d.damaged = true;
    return;
  }
  // With very many sections the count is kept in the first section header.
  uint64_t count = h.e_shnum;
  SectionHeader first;
  if (count == 0 && ReadAt(file, h.e_shoff, first)) count = first.sh_size;
  d.end = std::max(d.end, EndOf(h.e_shoff, std::max<uint64_t>(count, 1) * sizeof first));
  for (uint64_t i = 0; i < count; ++i) {
    SectionHeader s;
    if (!ReadAt(file, EndOf(h.e_shoff, i * sizeof s), s)) return;
    if (s.sh_type != SHT_NOBITS && s.sh_type != SHT_NULL) {
      d.end = std::max(d.end, EndOf(s.sh_offset, s.sh_size));
    }
  }
}

}  // namespace

const char* ReaderMachineName() {
  return kMachine.name;
}

std::string CheckReaderExecutable(std::span<const uint8_t> file, size_t slotOffset) {
  FileHeader h;
  if (!ReadAt(file, 0, h) || std::memcmp(h.e_ident, ELFMAG, SELFMAG) != 0) {
    return "it is not an ELF executable";
  }
  if (h.e_ident[EI_CLASS] != kClass || h.e_ident[EI_DATA] != kByteOrder ||
      h.e_machine != kMachine.code) {
    return "it is a program for another kind of machine (ELF class " +
           std::to_string(h.e_ident[EI_CLASS]) + ", byte order " +
           std::to_string(h.e_ident[EI_DATA]) + ", machine " + std::to_string(h.e_machine) +
           "); this binder binds readers for " + kMachine.name;
  }
  if (h.e_type != ET_EXEC && h.e_type != ET_DYN) {
    return "it is an ELF file of type " + std::to_string(h.e_type) + ", not an executable program";
  }
  Described d;
  d.damaged = h.e_phnum == 0 || h.e_phentsize != sizeof(ProgramHeader);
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
