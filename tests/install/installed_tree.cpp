// The install runs the cmake that configured this build, so that the test
// exercises the same install rules the user's `cmake --install` does.
#include "tests/install/installed_tree.h"

#include <cstdlib>

#include "tests/install/command_run.h"

#ifndef CMAKE_COMMAND_PATH
#define CMAKE_COMMAND_PATH "cmake"
#endif

namespace fs = std::filesystem;

fs::path InstalledTree::prefix_;
std::string InstalledTree::log_;

namespace {

// An unset variable means the current directory.
fs::path FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value ? fs::path(value) : fs::path(".");
}

}  // namespace

fs::path SourceDir() {
  return FromEnvironment("READER_SOURCE_DIR");
}
fs::path BinaryDir() {
  return FromEnvironment("READER_BINARY_DIR");
}

fs::path NewScratchFolder() {
  // mkdtemp writes the chosen name over the X's, so it needs this writable string, which then
  // holds the folder's path.
  std::string pattern = (fs::temp_directory_path() / "reader-install-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

void InstalledTree::SetUpTestSuite() {
  // The prefix is a folder inside the scratch folder, which is why cleanup removes its parent.
  fs::path prefix = NewScratchFolder() / "prefix";
  CommandResult install = RunCommand(
      {CMAKE_COMMAND_PATH, "--install", BinaryDir().string(), "--prefix", prefix.string()});
  // The log is kept whatever the outcome, so that a fixture finding the prefix empty can show why.
  log_ = install.out + install.err;
  prefix_ = install.status == 0 ? prefix : fs::path();
}

void InstalledTree::TearDownTestSuite() {
  if (!prefix_.empty()) fs::remove_all(prefix_.parent_path());
}

// The caller owns the copy and removes its parent_path(), the scratch folder around it.
fs::path InstalledTree::CopyWithout(const fs::path& relative) {
  fs::path copy = NewScratchFolder() / "prefix";
  fs::copy(prefix_, copy, fs::copy_options::recursive);
  if (!relative.empty()) fs::remove(copy / relative);
  return copy;
}
