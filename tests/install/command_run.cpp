// fork and exec with two pipes read together through poll, so that a child
// writing much to one of them never blocks on the other.
#include "tests/install/command_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace {

// Runs in the forked child and must not return, or the child would carry on with the parent's half
// of RunCommand.
[[noreturn]] void StartChild(const std::vector<std::string>& arguments,
                             const std::vector<std::string>& environment, int out, int err) {
  int null = open("/dev/null", O_RDONLY);
  dup2(null, STDIN_FILENO);
  dup2(out, STDOUT_FILENO);
  dup2(err, STDERR_FILENO);
  // putenv keeps the pointer instead of copying the text, so the strings must stay alive until
  // execvp; the caller's vector sees to that.
  for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  // Reached only when execvp failed. _exit skips the exit handlers and stream buffers inherited
  // from the test program; 127 is the shell's status for a command not found.
  _exit(127);
}

void ReadBoth(int outFd, int errFd, std::string& out, std::string& err) {
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* sinks[2] = {&out, &err};
  int open = 2;
  while (open > 0) {
    if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
    for (int i = 0; i < 2; ++i) {
      // Any event leads to a read, not just POLLIN: a closed pipe may report only a hang-up, and
      // the read then returns 0.
      if (fds[i].fd < 0 || !fds[i].revents) continue;
      char buffer[8192];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        // poll ignores a negative descriptor, so the finished pipe no longer wakes the loop.
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

}  // namespace

CommandResult RunCommand(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment) {
  CommandResult result;
  int outPipe[2], errPipe[2];
  if (arguments.empty() || pipe(outPipe) != 0) return result;
  if (pipe(errPipe) != 0) return result;
  pid_t pid = fork();
  if (pid == 0) StartChild(arguments, environment, outPipe[1], errPipe[1]);
  // While the parent holds a write end open, the pipes never report end of file and ReadBoth would
  // not finish.
  close(outPipe[1]);
  close(errPipe[1]);
  // Output is drained before waiting: a child blocked on a full pipe would never exit.
  ReadBoth(outPipe[0], errPipe[0], result.out, result.err);
  int raw = 0;
  while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  return result;
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
