/*
 * A fixed table of machines drives everything here: the lookups hand out a span or pointers into
 * it, and the naming functions pick a file name by whether an entry has a PE machine code.
 */
#include "binder/reader_machine.h"

#include <elf.h>

#include <array>
#include <cctype>

namespace {

// The order here is also the order of the names in messages. An entry with a nonzero PE code gets
// ".exe" names.
constexpr std::array kMachines = {
    ReaderMachine{"linux-x86_64", ELFCLASS64, ELFDATA2LSB, EM_X86_64},
    ReaderMachine{"linux-arm64", ELFCLASS64, ELFDATA2LSB, EM_AARCH64},
    ReaderMachine{"windows-x86_64", 0, 0, 0, 0x8664, "reader.exe"},
};

// Letter case is ignored, so "Book.EXE" counts; tolower needs the unsigned cast for bytes above
// 127.
bool EndsInExe(const std::string& name) {
  if (name.size() < 4) return false;
  std::string end = name.substr(name.size() - 4);
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ".exe";
}

}  // namespace

std::span<const ReaderMachine> KnownMachines() {
  return kMachines;
}

const ReaderMachine* MachineNamed(std::string_view name) {
  for (const ReaderMachine& machine : kMachines) {
    if (name == machine.name) return &machine;
  }
  return nullptr;
}

const ReaderMachine* BinderMachine() {
#if defined(__x86_64__) && defined(__linux__)
  return MachineNamed("linux-x86_64");
#elif defined(__aarch64__) && defined(__linux__)
  return MachineNamed("linux-arm64");
#else
  return nullptr;
#endif
}

std::string KnownMachineNames() {
  std::string names;
  for (size_t i = 0; i < kMachines.size(); ++i) {
    // Three entries read "linux-x86_64, linux-arm64 and windows-x86_64".
    if (i > 0) names += i + 1 == kMachines.size() ? " and " : ", ";
    names += kMachines[i].name;
  }
  return names;
}

std::string BookNameFor(const std::string& output, const ReaderMachine& machine) {
  if (machine.peMachine != 0) return SingleBookNameFor(output, machine);
  return output + "-" + machine.name;
}

std::string SingleBookNameFor(const std::string& output, const ReaderMachine& machine) {
  if (machine.peMachine == 0 || EndsInExe(output)) return output;
  return output + ".exe";
}
