// The reader with its standard output on a file or a pipe that fails: a
// device that is always full, a file that reaches the user's file size limit
// (ulimit -f, whose signal the reader ignores), and a pipe whose reader has
// gone. The first two cut the text short and must say so in one line on
// standard error; the closed pipe took all it wanted and stays quiet. Each
// ends with status 1.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/reliability/reliability_fixture.h"

extern char** environ;

namespace {

constexpr unsigned kBookLines = 2000;  // about 40 KB of text

struct Finished {
  int status = -1;
  std::string errors;  // what came on standard error
};

// Runs `arguments` with standard output on `output` (an open descriptor)
// and standard input on /dev/null, to its end.
Finished RunWithOutput(const std::vector<std::string>& arguments, int output) {
  int errors[2];
  if (pipe(errors) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, errors[0]);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.data()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(errors[1]);
  Finished finished;
  char chunk[4096];
  ssize_t got;
  while ((got = read(errors[0], chunk, sizeof chunk)) > 0)
    finished.errors.append(chunk, static_cast<size_t>(got));
  close(errors[0]);
  int status = 0;
  if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    finished.status = WEXITSTATUS(status);
  return finished;
}

class PipeFaults : public testing::Test {
 protected:
  void SetUp() override {
    reader_ = BindReader(folder_.path, "book", NumberedSource(kBookLines));
    ASSERT_FALSE(reader_.empty());
  }

  ScratchFolder folder_{"pipe_faults"};
  std::string reader_;
};

TEST_F(PipeFaults, AFullDeviceIsNamedOnStandardError) {
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  const Finished run = RunWithOutput({reader_}, full);
  close(full);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors,
            "reader: cannot write the text to standard output: No space left on device\n");
}

TEST_F(PipeFaults, AFileSizeLimitIsNamedOnStandardErrorAndTheFileKeepsWhatFitted) {
  const fs::path file = folder_.path / "book.txt";
  const int output = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(output, 0);
  const Finished run = RunWithOutput({"/usr/bin/prlimit", "--fsize=4096", reader_}, output);
  close(output);
  EXPECT_EQ(run.status, 1) << "not ended by SIGXFSZ";
  EXPECT_EQ(run.errors, "reader: cannot write the text to standard output: File too large\n");
  const std::vector<uint8_t> written = ReadBytes(file.string());
  EXPECT_EQ(written.size(), 4096u);
  EXPECT_EQ(std::string(written.begin(), written.begin() + 20), "Line 1 of the book\nL");
}

TEST_F(PipeFaults, AClosedPipeEndsQuietly) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  const Finished run = RunWithOutput({reader_}, ends[1]);
  close(ends[1]);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "");
}

}  // namespace
