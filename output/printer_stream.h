// The PrinterStream: the one printer device of the run, behind a thin edge so
// that printing can run headless. The reader opens the device bound into it
// once at start and keeps it open; every write goes to the device at once,
// with nothing held back between writes. A write never blocks the reader:
// while the device takes nothing, the stream's stop check is asked whether
// the user has given up, and a device that takes nothing for the stall limit
// fails the write.
#pragma once

#include <string>
#include <string_view>

#include "output/watched_write.h"

class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  // Hands the bytes to the printer, asking `stop` (may be null) while the
  // printer takes nothing.
  virtual WriteOutcome Write(std::string_view bytes, StopCheck stop) = 0;
  // True when the printer can take data now.
  virtual bool Ready() = 0;
};

// Opens the printer device (or file) at `devicePath` for writing and makes it
// the PrinterStream. It is never created or emptied; a regular file is
// appended to. An empty path, one that cannot be opened and one that names a
// terminal leave the reader without a printer, which then reports itself not
// ready.
void OpenPrinterStream(const std::string& devicePath);

// Makes `device` the PrinterStream (not owned; null for none). For tests.
void UsePrinterDevice(PrinterDevice* device);

// The stop check of every later write (null: none); the print job sets it.
void WatchPrinterWrites(StopCheck stop);

// False when there is no PrinterStream or its printer is not ready.
[[nodiscard]] bool PrinterReady();

// Writes to the PrinterStream; kFailed when there is none.
WriteOutcome SendToPrinter(std::string_view bytes);
