// One program on a pseudo-terminal, its output fed to an emulated terminal
// as it comes, with the time of every byte kept, so that a caller can ask
// how many bytes a key press cost and when the screen went quiet after it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/compare/emulated_terminal.h"

using SteadyClock = std::chrono::steady_clock;

struct ProgramToRun {
  std::vector<std::string> arguments;    // the program's path first
  std::vector<std::string> environment;  // "NAME=value", the whole environment
  int rows = 25;
  int columns = 80;
};

// What came out after a moment: how many bytes and how long until the last
// of them, measured from the moment given.
struct Burst {
  size_t bytes = 0;
  double milliseconds = 0;
  bool settled = false;  // the screen reached the state waited for
};

struct ProgramEnd {
  int status = -1;   // exit status, 128 + signal, -1 when it did not end
  long peakKiB = 0;  // largest resident set, from the kernel's accounting
};

class PtyProcess {
 public:
  explicit PtyProcess(const ProgramToRun& program);
  ~PtyProcess();  // kills the program if it still runs
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  // The time the program was started.
  SteadyClock::time_point started() const { return started_; }

  // Sends the bytes and returns the moment the last of them went out.
  SteadyClock::time_point Type(std::string_view bytes);

  // Pumps output until `ready` holds for the screen and then nothing more
  // has come for `quietMs`; counts what came after `since`.
  Burst Settle(SteadyClock::time_point since,
               const std::function<bool(const ScreenSnapshot&)>& ready, int quietMs, int limitMs);

  // Pumps output for `milliseconds`, without looking at it.
  void Pump(int milliseconds);

  // Processor time used so far, in clock ticks.
  long ProcessorTicks() const;

  ProgramEnd WaitForExit(int limitMs);

  EmulatedTerminal& terminal() { return terminal_; }

 private:
  bool ReadOnce(int timeoutMs);

  EmulatedTerminal terminal_;
  int master_ = -1;
  int slave_ = -1;  // held so that the terminal stays open around the program
  pid_t pid_ = -1;
  bool ended_ = false;
  SteadyClock::time_point started_;
  // Output as (time, bytes so far), one entry per read.
  std::vector<std::pair<SteadyClock::time_point, size_t>> reads_;
  size_t total_ = 0;
};
