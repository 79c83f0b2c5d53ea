// What a running process is doing, read from /proc and, for a stack of its
// own code, from gdb attached for a moment: the evidence a soak report gives
// for a session that does not end when it should.
#pragma once

#include <sys/types.h>

#include <string>

struct ProcessState {
  bool exists = false;
  char state = '?';            // R running, S sleeping, D in the kernel, T stopped...
  long processorTicks = 0;     // user and system time so far
  bool waitingForKey = false;  // in the reader's key wait: poll on two files, no time limit
};

ProcessState ProbeProcess(pid_t pid);

// State, processor use over `sampleMs`, the system call it is in, its kernel
// stack and gdb's backtrace of every thread.
std::string DescribeProcess(pid_t pid, int sampleMs = 500);
