// Which programs the harness starts under an emulator: a program of another
// machine than the tests' own, and nothing else.
#include "harness/program_emulator.h"

#include <elf.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "harness/bound_reader.h"
#include "harness/built_program.h"

namespace fs = std::filesystem;

namespace {

// A copy of the built reader with `code` as the machine in its header.
fs::path ReaderFor(const fs::path& folder, uint16_t code) {
  std::ifstream in(BuiltProgram("bin/reader"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::memcpy(bytes.data() + offsetof(Elf64_Ehdr, e_machine), &code, sizeof code);
  const fs::path path = folder / ("reader-" + std::to_string(code));
  std::ofstream(path, std::ios::binary) << bytes;
  fs::permissions(path, fs::perms::owner_all);
  return path;
}

TEST(ProgramEmulator, OnlyAnotherMachinesProgramNeedsOne) {
  ScratchFolder folder("emulator");
  const fs::path script = folder.path / "script";
  std::ofstream(script) << "#!/bin/sh\nexit 0\n";
  const std::string own = BuiltProgram("bin/reader");
  EXPECT_EQ(EmulatorFor(own), "");
  EXPECT_EQ(EmulatorFor(script.string()), "");
  EXPECT_EQ(EmulatorFor((folder.path / "missing").string()), "");
  const uint16_t other =
      EmulatorFor(ReaderFor(folder.path, EM_X86_64).string()).empty() ? EM_AARCH64 : EM_X86_64;
  EXPECT_EQ(EmulatorFor(ReaderFor(folder.path, other).string()),
            other == EM_AARCH64 ? "qemu-aarch64" : "qemu-x86_64");
  EXPECT_EQ(EmulatedCommand({own, "19"}), (std::vector<std::string>{own, "19"}));
}

// The emulator is looked for on PATH; one that is not there is named.
TEST(ProgramEmulator, TheEmulatorComesFromPath) {
  ScratchFolder folder("emulator");
  const std::string foreign = ReaderFor(folder.path, EM_AARCH64).string();
  if (EmulatorFor(foreign).empty()) GTEST_SKIP() << "the tests run on arm64 themselves";
  const fs::path fake = folder.path / "qemu-aarch64";
  std::ofstream(fake) << "#!/bin/sh\n";
  fs::permissions(fake, fs::perms::owner_all);
  const char* saved = getenv("PATH");
  const std::string path = saved != nullptr ? saved : "";
  setenv("PATH", folder.path.c_str(), 1);
  EXPECT_EQ(EmulatedCommand({foreign, "$A"}),
            (std::vector<std::string>{fake.string(), foreign, "$A"}));
  setenv("PATH", "/nonexistent", 1);
  EXPECT_THROW(EmulatedCommand({foreign}), std::runtime_error);
  setenv("PATH", path.c_str(), 1);
}

}  // namespace
