#include "binder/reader_machine.h"

#include <elf.h>

#include <array>

namespace {

constexpr std::array kMachines = {
    ReaderMachine{"linux-x86_64", ELFCLASS64, ELFDATA2LSB, EM_X86_64},
    ReaderMachine{"linux-arm64", ELFCLASS64, ELFDATA2LSB, EM_AARCH64},
};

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
    if (i > 0) names += i + 1 == kMachines.size() ? " and " : ", ";
    names += kMachines[i].name;
  }
  return names;
}

std::string BookNameFor(const std::string& output, const ReaderMachine& machine) {
  return output + "-" + machine.name;
}
