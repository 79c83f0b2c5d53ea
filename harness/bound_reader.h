// Readers bound for a test: a scratch folder of the test's own, and the
// built binder run on a source the test wrote there.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A new folder in /tmp, named from `prefix`, open to
// every user (a test may run a reader as another user), removed with
// everything in it when the record goes, read-only folders included. Keep
// the prefix short: the reader's messages shorten a long file name.
struct ScratchFolder {
  explicit ScratchFolder(std::string_view prefix = "test");
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::filesystem::path path;
};

// Runs the program arguments[0] to its end (under its emulator when it is
// for another machine), with no shell between, its standard output thrown
// away; its exit status, or -1 when it did not exit.
int RunProgram(const std::vector<std::string>& arguments);

// The built binder with `arguments`, binding for the machine the tests bind
// for (TestMachine): --for MACHINE comes after them for another machine
// than the binder's own.
std::vector<std::string> BinderCommand(std::vector<std::string> arguments);

// Writes `source` to `folder`/`name`.txt and binds it into a copy of the
// built reader for the machine the tests bind for at `folder`/`name`; the
// further binder options (e.g. --printer PATH) come after. The reader's
// path, or empty on failure.
std::string BindReader(const std::filesystem::path& folder, const std::string& name,
                       const std::string& source, const std::vector<std::string>& options = {});
