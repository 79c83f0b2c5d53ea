/*
 * Binds manuscript source into a reader by running the binder as a child process, in temporary
 * folders deleted along with their object. BindReader writes the source, BinderCommand completes
 * the arguments, and RunProgram passes them through EmulatedCommand, forks and waits.
 */
#include "harness/bound_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "harness/built_program.h"
#include "harness/program_emulator.h"

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(std::string_view prefix) {
  // /tmp itself, not $TMPDIR: the names stay short and every user can reach them.
  std::string pattern = "/tmp/" + std::string(prefix) + "_XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
  path = pattern;
  // mkdtemp creates the folder with mode 0700, which would shut other users out.
  chmod(pattern.c_str(), 0755);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(path, ignored)) {
    // The iterator enters a directory only when it advances, so rights added here come in time to
    // list and empty it.
    if (entry.is_directory(ignored))
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(path, ignored);
}

int RunProgram(const std::vector<std::string>& given) {
  const std::vector<std::string> arguments = EmulatedCommand(given);
  const pid_t child = fork();
  if (child == 0) {
    const int nowhere = open("/dev/null", O_WRONLY);
    if (nowhere >= 0) dup2(nowhere, STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails; _exit skips the exit handlers and stdio buffers copied from
    // the parent.
    _exit(127);
  }
  int status = 0;
  // A child killed by a signal gives -1, outside the 0 to 255 of real exit statuses.
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::string BindReader(const fs::path& folder, const std::string& name, const std::string& source,
                       const std::vector<std::string>& options) {
  const fs::path sourcePath = folder / (name + ".txt");
  // The temporary stream closes with this statement, so its buffer is flushed before the binder
  // starts.
  std::ofstream(sourcePath, std::ios::binary) << source;
  const fs::path reader = folder / name;
  std::vector<std::string> command = {sourcePath.string(), "-o", reader.string()};
  // With a test machine set, BinderCommand adds --for instead.
  if (TestMachine().empty())
    command.insert(command.end(), {"--reader", BuiltProgram("bin/reader")});
  command.insert(command.end(), options.begin(), options.end());
  return RunProgram(BinderCommand(command)) == 0 ? reader.string() : std::string();
}

std::vector<std::string> BinderCommand(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), BuiltProgram("bin/binder"));
  if (!TestMachine().empty()) arguments.insert(arguments.end(), {"--for", TestMachine()});
  return arguments;
}
