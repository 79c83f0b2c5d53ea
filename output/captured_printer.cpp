// The captured printer: successful writes are kept, failed ones counted.
#include "output/captured_printer.h"

bool CapturedPrinter::Write(std::string_view data) {
  if (writes.size() >= writesBeforeFailure) {
    ++failedWrites;
    return false;
  }
  writes.emplace_back(data);
  bytes.append(data);
  return true;
}
