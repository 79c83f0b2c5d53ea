// The captured printer: successful writes are kept, failed ones counted.
#include "tests/support/captured_printer.h"

WriteOutcome CapturedPrinter::Write(std::string_view data, StopCheck) {
  if (writes.size() >= writesBeforeFailure) {
    ++failedWrites;
    return WriteOutcome::kFailed;
  }
  writes.emplace_back(data);
  bytes.append(data);
  return WriteOutcome::kWritten;
}
