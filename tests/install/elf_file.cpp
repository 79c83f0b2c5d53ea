// Reading an ELF file's section header table and its symbol table.
#include "tests/install/elf_file.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Copies a record out only when it lies wholly inside the bytes, else leaves it untouched. Testing
// the offset first keeps the subtraction from wrapping; memcpy allows offsets not aligned for the
// type.
template <typename Record>
bool ReadRecord(const std::string& bytes, uint64_t at, Record& record) {
  if (at > bytes.size() || bytes.size() - at < sizeof record) return false;
  std::memcpy(&record, bytes.data() + at, sizeof record);
  return true;
}

// The NUL-terminated string at `at`, or nothing when it runs past the end.
std::optional<std::string> StringAt(const std::string& bytes, uint64_t at) {
  if (at >= bytes.size()) return std::nullopt;
  const size_t end = bytes.find('\0', at);
  if (end == std::string::npos) return std::nullopt;
  return bytes.substr(at, end - at);
}

}  // namespace

std::optional<ElfContents> ReadElf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  Elf64_Ehdr header{};
  // A file that is missing or too short fails the first read, before any field is looked at. The
  // last test also refuses a file with no sections (0 >= 0), so the index of the name table is in
  // range below.
  if (!ReadRecord(bytes, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shstrndx >= header.e_shnum) {
    return std::nullopt;
  }
  std::vector<Elf64_Shdr> headers(header.e_shnum);
  for (unsigned i = 0; i < header.e_shnum; ++i) {
    if (!ReadRecord(bytes, header.e_shoff + uint64_t{i} * sizeof(Elf64_Shdr), headers[i])) {
      return std::nullopt;
    }
  }
  ElfContents contents;
  for (const Elf64_Shdr& section : headers) {
    const auto name = StringAt(bytes, headers[header.e_shstrndx].sh_offset + section.sh_name);
    if (!name) return std::nullopt;
    contents.sections.push_back(*name);
    // The sh_link of a symbol table is the index of the section holding its names.
    if (section.sh_type != SHT_SYMTAB || section.sh_link >= headers.size()) continue;
    const Elf64_Shdr& names = headers[section.sh_link];
    // A partial entry at the end is left out: with 24-byte entries, a size of 50 yields those at 0
    // and 24.
    for (uint64_t at = 0; at + sizeof(Elf64_Sym) <= section.sh_size; at += sizeof(Elf64_Sym)) {
      Elf64_Sym symbol{};
      if (!ReadRecord(bytes, section.sh_offset + at, symbol)) return std::nullopt;
      const auto symbolName = StringAt(bytes, names.sh_offset + symbol.st_name);
      if (!symbolName) return std::nullopt;
      // Unnamed symbols, such as the null entry that opens the table, are dropped.
      if (!symbolName->empty()) contents.symbols.push_back(*symbolName);
    }
  }
  return contents;
}
