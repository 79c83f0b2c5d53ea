// When a program's output arrived: one entry per read, with the bytes read
// so far, so that a measurement can ask how many bytes came after a moment
// and when the last of them did.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

using SteadyClock = std::chrono::steady_clock;

// What came out after a moment: how many bytes and how long until the last
// of them, measured from that moment.
struct Burst {
  size_t bytes = 0;
  double milliseconds = 0;
  bool settled = false;  // the screen reached the state waited for
};

class OutputTimeline {
 public:
  void NoteRead(SteadyClock::time_point when, size_t bytes);
  // The time of the last read, none before the first.
  std::optional<SteadyClock::time_point> LastRead() const;
  // The bytes read at `since` or later, and the time from `since` to the
  // last of those reads (0 when none came).
  Burst Since(SteadyClock::time_point since) const;

 private:
  std::vector<std::pair<SteadyClock::time_point, size_t>> reads_;  // (time, bytes so far)
  size_t total_ = 0;
};

double MillisecondsBetween(SteadyClock::time_point from, SteadyClock::time_point to);
