// Programs built for another machine than the tests' own run under that
// machine's user-mode emulator, started by name from PATH (qemu-aarch64 for
// arm64, wine for a Windows x86-64 console program): the tests never rely on
// the kernel starting it for them (binfmt). The terminal tests bind their
// readers for the machine READER_TEST_MACHINE names (linux-arm64), or for the
// binder's own when it is not set.
#pragma once

#include <string>
#include <vector>

// The emulator an executable needs ("qemu-aarch64", "wine"); empty for a
// program of this machine, a script or a file that is no ELF or PE
// executable.
std::string EmulatorFor(const std::string& path);

// `arguments` as they start arguments[0]: with its emulator, found on PATH,
// in front when it needs one. Throws when that emulator is not installed.
// A Windows program runs in the tests' wine prefix (WinePrefix),
// with wine's own diagnostics off and no X display, so that wine's console
// draws on the terminal the program was started on.
std::vector<std::string> EmulatedCommand(std::vector<std::string> arguments);

// The full path of the program `name`, searched for in PATH as a shell
// would; empty when no folder of PATH has it.
std::string ProgramOnPath(const std::string& name);

// True when `emulator` is on PATH.
bool EmulatorInstalled(const std::string& emulator);

// The wine prefix of the tests, never the user's own: inside the build folder
// the tests run from (READER_BINARY_DIR), else in the temporary folder; made
// on its first use (a few seconds, once per folder), under a lock so that
// tests started side by side make it once. Throws when wine cannot make it.
std::string WinePrefix();

// The machine the tests bind their readers for, empty for the binder's own.
std::string TestMachine();

// Why a case cannot pass on the test machine's emulator, qemu-user (the
// terminal tests run again only for Linux machines), or empty when it runs
// natively; `limit` names what the emulator lacks. Meant for
// GTEST_SKIP() << EmulatorLimit(...).
std::string EmulatorLimit(const std::string& limit);
