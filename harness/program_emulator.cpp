#include "harness/program_emulator.h"

#include <elf.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "harness/built_program.h"

extern char** environ;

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

constexpr uint16_t kPeMachineX86_64 = 0x8664;

// The machine field of a PE executable's file header, 0 for any other file:
// "MZ", the header's offset at 3Ch, "PE\0\0" there and the machine after it.
uint16_t PeMachineOf(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  unsigned char dos[0x40] = {};
  if (!file.read(reinterpret_cast<char*>(dos), sizeof dos) || dos[0] != 'M' || dos[1] != 'Z')
    return 0;
  const uint32_t at = uint32_t{dos[0x3C]} | uint32_t{dos[0x3D]} << 8 | uint32_t{dos[0x3E]} << 16 |
                      uint32_t{dos[0x3F]} << 24;
  unsigned char header[6] = {};
  if (!file.seekg(at) || !file.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
  if (header[0] != 'P' || header[1] != 'E' || header[2] != 0 || header[3] != 0) return 0;
  return static_cast<uint16_t>(header[4] | header[5] << 8);
}

// What wine is started with in front of the program: its prefix, its own
// diagnostics off, and no X display, so that its console draws on the
// terminal it was started on.
std::vector<std::string> WineSettings(const std::string& prefix) {
  return {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "WINEPREFIX=" + prefix, "WINEDEBUG=-all"};
}

// Runs `arguments` (a full path first) with nothing on its standard streams;
// its exit status, or -1 when it did not exit.
int RunQuietly(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t streams;
  posix_spawn_file_actions_init(&streams);
  posix_spawn_file_actions_addopen(&streams, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&streams, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&streams, STDOUT_FILENO, STDERR_FILENO);
  pid_t child = -1;
  const int failed = posix_spawn(&child, argv[0], &streams, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&streams);
  int status = 0;
  if (failed != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The prefix made with wineboot, the dialogues that offer to install wine's
// .NET and HTML engines turned off; a mark inside it says it was finished.
void MakeWinePrefix(const std::string& prefix, const std::string& finished) {
  const std::string env = ProgramOnPath("env"), wineboot = ProgramOnPath("wineboot");
  if (env.empty() || wineboot.empty()) throw std::runtime_error("wineboot is not on PATH");
  std::vector<std::string> command = {env};
  for (const std::string& setting : WineSettings(prefix)) command.push_back(setting);
  command.insert(command.end(), {"WINEDLLOVERRIDES=mscoree,mshtml=", wineboot, "--init"});
  const int status = RunQuietly(command);
  if (status != 0)
    throw std::runtime_error("wineboot --init could not make the wine prefix " + prefix +
                             " (exit status " + std::to_string(status) + ")");
  std::ofstream(finished) << "made by the tests' harness\n";
}

// Where the wine prefix lives: in the build folder the tests run from, or,
// for a program started by hand without READER_BINARY_DIR, in the temporary
// folder, so that some 700 MB of wine never land in the folder it was
// started in (the source tree, say).
std::filesystem::path WinePrefixParent() {
  if (std::getenv("READER_BINARY_DIR") != nullptr)
    return std::filesystem::absolute(BuiltProgram("windows-x86_64"));
  return std::filesystem::temp_directory_path() /
         ("reader-tests-windows-x86_64-" + std::to_string(getuid()));
}

}  // namespace

std::string ProgramOnPath(const std::string& name) {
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

bool EmulatorInstalled(const std::string& emulator) {
  return !ProgramOnPath(emulator).empty();
}

std::string WinePrefix() {
  const std::filesystem::path folder = WinePrefixParent();
  std::filesystem::create_directories(folder);
  const std::string prefix = (folder / "wine-prefix").string();
  const std::string finished = prefix + "/.finished";
  const int lock = open((prefix + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
  if (lock < 0 || flock(lock, LOCK_EX) != 0) {
    if (lock >= 0) close(lock);
    throw std::runtime_error("cannot lock " + prefix + ".lock");
  }
  try {
    if (access(finished.c_str(), F_OK) != 0) MakeWinePrefix(prefix, finished);
  } catch (...) {
    close(lock);
    throw;
  }
  close(lock);
  return prefix;
}

std::string EmulatorFor(const std::string& path) {
  if (PeMachineOf(path) == kPeMachineX86_64) return "wine";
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
  const std::string found = ProgramOnPath(emulator);
  if (found.empty()) {
    throw std::runtime_error(arguments[0] + " needs " + emulator + ", which is not on PATH");
  }
  if (emulator == "wine") {
    std::vector<std::string> command = {ProgramOnPath("env")};
    for (const std::string& setting : WineSettings(WinePrefix())) command.push_back(setting);
    command.push_back(found);
    arguments.insert(arguments.begin(), command.begin(), command.end());
    return arguments;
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
