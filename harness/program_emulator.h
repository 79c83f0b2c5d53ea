// Programs built for another machine than the tests' own run under that
// machine's user-mode emulator, started by name from PATH (qemu-aarch64 for
// arm64): the tests never rely on the kernel starting it for them (binfmt).
// The terminal tests bind their readers for the machine READER_TEST_MACHINE
// names (linux-arm64), or for the binder's own when it is not set.
#pragma once

#include <string>
#include <vector>

// The emulator an executable needs ("qemu-aarch64"); empty for a program of
// this machine, a script or a file that is no ELF executable.
std::string EmulatorFor(const std::string& path);

// `arguments` as they start arguments[0]: with its emulator, found on PATH,
// in front when it needs one. Throws when that emulator is not installed.
std::vector<std::string> EmulatedCommand(std::vector<std::string> arguments);

// The machine the tests bind their readers for, empty for the binder's own.
std::string TestMachine();

// Why a case cannot pass on the test machine's emulator, or empty when it
// runs natively; `limit` names what the emulator lacks. Meant for
// GTEST_SKIP() << EmulatorLimit(...).
std::string EmulatorLimit(const std::string& limit);
