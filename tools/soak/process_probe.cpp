// /proc/PID/stat gives the state and the processor ticks, /proc/PID/syscall
// the call a sleeping process is in (number and arguments), /proc/PID/stack
// the kernel's side of it; gdb in batch mode gives the user-space stack.
#include "tools/soak/process_probe.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace {

// Reads to the end of the stream instead of asking for a size, as files under /proc report a size
// of 0. A file that cannot be opened gives an empty string, which ProbeProcess takes for a process
// that is gone.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ProcPath(pid_t pid, const char* name) {
  return "/proc/" + std::to_string(pid) + "/" + name;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

// The key wait is poll(fds, 2, -1) (system call 7) or ppoll(fds, 2, NULL, ...)
// (271): the terminal and the signal wake-up pipe, with no time limit.
bool InKeyWait(const std::string& syscall) {
  // words[0] is the call's number and the arguments follow in hexadecimal, so words[2] is the
  // second argument and words[3] the third. A process not in a system call gives fewer words.
  std::vector<std::string> words = Words(syscall);
  if (words.size() < 4) return false;
  unsigned long long nfds = std::strtoull(words[2].c_str(), nullptr, 16);
  unsigned long long limit = std::strtoull(words[3].c_str(), nullptr, 16);
  // poll's limit is a 32-bit int, so only the low half of the register counts: 0xffffffff and
  // 0xffffffffffffffff both mean -1.
  if (words[0] == "7") return nfds == 2 && (limit & 0xffffffffULL) == 0xffffffffULL;
  if (words[0] == "271") return nfds == 2 && limit == 0;
  return false;
}

std::string CommandOutput(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

}  // namespace

ProcessState ProbeProcess(pid_t pid) {
  ProcessState probe;
  std::string stat = ReadWhole(ProcPath(pid, "stat"));
  // The program's name stands in parentheses and may itself hold spaces or ')', so fields are
  // counted from the last ')'. fields[0] is then the third field of the file, the state, and
  // fields[11] and fields[12] are the 14th and 15th, user and system ticks.
  size_t close = stat.rfind(')');
  if (close == std::string::npos) return probe;
  std::vector<std::string> fields = Words(stat.substr(close + 1));
  if (fields.size() < 13) return probe;
  probe.exists = true;
  probe.state = fields[0][0];
  probe.processorTicks = std::stol(fields[11]) + std::stol(fields[12]);
  probe.waitingForKey = probe.state == 'S' && InKeyWait(ReadWhole(ProcPath(pid, "syscall")));
  return probe;
}

std::string DescribeProcess(pid_t pid, int sampleMs) {
  ProcessState before = ProbeProcess(pid);
  if (!before.exists) return "the process has ended\n";
  std::this_thread::sleep_for(std::chrono::milliseconds(sampleMs));
  ProcessState after = ProbeProcess(pid);
  if (!after.exists) return "the process ended while it was looked at\n";
  // Multiplying by 1000 before dividing keeps the fraction: at 100 ticks a second, 7 ticks give 70
  // ms, not 0.
  long ticksPerSecond = sysconf(_SC_CLK_TCK);
  std::ostringstream out;
  out << "state " << after.state << "; processor time "
      << 1000 * after.processorTicks / ticksPerSecond << " ms in all, "
      << 1000 * (after.processorTicks - before.processorTicks) / ticksPerSecond << " ms in the "
      << sampleMs << " ms sampled\n";
  out << "wchan: " << ReadWhole(ProcPath(pid, "wchan")) << "\n";
  out << "syscall: " << ReadWhole(ProcPath(pid, "syscall"));
  out << "kernel stack:\n" << ReadWhole(ProcPath(pid, "stack"));
  // The time limit keeps a gdb that hangs from holding up the report, and grep keeps just the
  // thread headings and stack frames.
  out << "gdb:\n"
      << CommandOutput("timeout 60 gdb -p " + std::to_string(pid) +
                       " -batch -nx -ex 'thread apply all bt' 2>&1 | grep -E '^(#|Thread)'");
  return out.str();
}
