// A PrinterDevice that keeps every byte it is sent, for headless tests: its
// readiness is set by the test, and it can be told to fail from a given write
// on, as a printer that goes away in the middle of a job.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "output/printer_stream.h"

class CapturedPrinter : public PrinterDevice {
 public:
  WriteOutcome Write(std::string_view bytes, StopCheck stop) override;
  bool Ready() override { return ready; }

  bool ready = true;
  // Writes after this many succeed no more (and keep nothing).
  size_t writesBeforeFailure = std::numeric_limits<size_t>::max();

  std::string bytes;                // everything written, in order
  std::vector<std::string> writes;  // each successful write
  size_t failedWrites = 0;
};
