/*
 * Keeps a running byte total with the time of each read, so that the bytes after a moment are a
 * difference of two totals. Reads must be noted in time order, since the last entry counts as the
 * latest.
 */
#include "harness/output_timeline.h"

void OutputTimeline::NoteRead(SteadyClock::time_point when, size_t bytes) {
  total_ += bytes;
  reads_.emplace_back(when, total_);
}

std::optional<SteadyClock::time_point> OutputTimeline::LastRead() const {
  if (reads_.empty()) return std::nullopt;
  return reads_.back().first;
}

// With totals 10, 15 and 22 at 0, 20 and 30 ms, asking since 20 ms gives 22 - 10 = 12 bytes over
// 10 ms.
Burst OutputTimeline::Since(SteadyClock::time_point since) const {
  size_t before = 0;
  SteadyClock::time_point last = since;
  for (const auto& [when, sofar] : reads_) {
    if (when < since) {
      before = sofar;
    } else {
      last = when;
    }
  }
  Burst burst;
  burst.bytes = total_ - before;
  burst.milliseconds = burst.bytes ? MillisecondsBetween(since, last) : 0;
  return burst;
}

double MillisecondsBetween(SteadyClock::time_point from, SteadyClock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}
