#include "harness/program_emulator.h"

#include <elf.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace {

#if defined(__x86_64__)
constexpr uint16_t kOwnMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr uint16_t kOwnMachine = EM_AARCH64;
#else
constexpr uint16_t kOwnMachine = EM_NONE;
#endif

// The ELF machine code of a 64-bit little-endian executable, EM_NONE for any
// other file.
uint16_t MachineOf(const std::string& path) {
  unsigned char header[sizeof(Elf64_Ehdr)] = {};
  std::ifstream file(path, std::ios::binary);
  if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return EM_NONE;
  if (header[EI_MAG0] != ELFMAG0 || header[EI_MAG1] != ELFMAG1 || header[EI_MAG2] != ELFMAG2 ||
      header[EI_MAG3] != ELFMAG3 || header[EI_CLASS] != ELFCLASS64 ||
      header[EI_DATA] != ELFDATA2LSB) {
    return EM_NONE;
  }
  const size_t at = offsetof(Elf64_Ehdr, e_machine);
  return static_cast<uint16_t>(header[at] | header[at + 1] << 8);
}

// The emulator's full path, searched for in PATH as a shell would.
std::string OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  for (size_t start = 0; start <= folders.size();) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string folder = folders.substr(start, end - start);
    std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

}  // namespace

std::string EmulatorFor(const std::string& path) {
  const uint16_t machine = MachineOf(path);
  if (machine == EM_NONE || machine == kOwnMachine) return "";
  switch (machine) {
    case EM_AARCH64:
      return "qemu-aarch64";
    case EM_X86_64:
      return "qemu-x86_64";
    default:
      return "qemu for ELF machine " + std::to_string(machine);
  }
}

std::vector<std::string> EmulatedCommand(std::vector<std::string> arguments) {
  if (arguments.empty()) return arguments;
  const std::string emulator = EmulatorFor(arguments[0]);
  if (emulator.empty()) return arguments;
  const std::string found = OnPath(emulator);
  if (found.empty()) {
    throw std::runtime_error(arguments[0] + " needs " + emulator + ", which is not on PATH");
  }
  arguments.insert(arguments.begin(), found);
  return arguments;
}

std::string TestMachine() {
  const char* machine = std::getenv("READER_TEST_MACHINE");
  return machine != nullptr ? machine : "";
}

std::string EmulatorLimit(const std::string& limit) {
  if (TestMachine().empty()) return "";
  return "the " + TestMachine() + " reader runs under qemu-user here, which " + limit;
}
