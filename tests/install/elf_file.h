// What the install tests read of an ELF file: its sections by name and the
// names in its symbol table. Only 64-bit files of this machine are read.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct ElfContents {
  std::vector<std::string> sections;  // the section names, in file order
  std::vector<std::string> symbols;   // the names in .symtab, as stored (mangled)
};

// The file's sections and symbols; nothing when it is no 64-bit ELF file or
// its tables run past its end.
std::optional<ElfContents> ReadElf(const std::filesystem::path& path);
