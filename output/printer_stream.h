// The PrinterStream: the one printer device of the run, behind a thin edge so
// that printing can run headless. The reader opens the device bound into it
// once at start and keeps it open; every write goes to the device at once,
// with nothing held back between writes.
#pragma once

#include <string>
#include <string_view>

class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  // Hands the bytes to the printer; false when they could not all be written.
  virtual bool Write(std::string_view bytes) = 0;
  // True when the printer can take data now.
  virtual bool Ready() = 0;
};

// Opens the printer device (or file) at `devicePath` for writing and makes it
// the PrinterStream. It is never created or emptied; a regular file is
// appended to. An empty path or one that cannot be opened leaves the reader
// without a printer, which then reports itself not ready.
void OpenPrinterStream(const std::string& devicePath);

// Makes `device` the PrinterStream (not owned; null for none). For tests.
void UsePrinterDevice(PrinterDevice* device);

// False when there is no PrinterStream or its printer is not ready.
bool PrinterReady();

// Writes to the PrinterStream; false when there is none or the write failed.
bool SendToPrinter(std::string_view bytes);
