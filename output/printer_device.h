// The printer device of the system built for. On Linux (printer_device.cpp):
// a parallel or USB printer's character device, or any other writable file
// standing in for one (a regular file, a FIFO) but a terminal, opened once
// without waiting and written without buffering and without blocking. On
// Windows (windows/printer_device.cpp): the path bound into the book.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "output/printer_stream.h"

// The printer status byte in the PC printer service's terms.
namespace printer_status {
inline constexpr uint8_t kNotBusy = 0x80;
inline constexpr uint8_t kOutOfPaper = 0x20;
inline constexpr uint8_t kSelected = 0x10;
inline constexpr uint8_t kIoError = 0x08;
}  // namespace printer_status

// Ready: not busy, selected, paper present, no I/O error.
inline bool StatusMeansReady(uint8_t status) {
  using namespace printer_status;
  return (status & (kNotBusy | kOutOfPaper | kSelected | kIoError)) == (kNotBusy | kSelected);
}

// The status byte for the status register value that the lp driver reports:
// its error and acknowledge lines are active low there.
uint8_t StatusFromParallelPort(uint8_t reg);
// The status byte for the port status of a USB printer, which has paper,
// select and error as a parallel port has them but no busy line.
uint8_t StatusFromUsbPrinter(uint8_t portStatus);

class SystemPrinterDevice : public PrinterDevice {
 public:
  // The device opened for writing, or null when it cannot be opened or is a
  // terminal.
  static std::unique_ptr<SystemPrinterDevice> Open(const std::string& path);
  ~SystemPrinterDevice() override;

  WriteOutcome Write(std::string_view bytes, StopCheck stop) override;
  bool Ready() override;

 private:
  explicit SystemPrinterDevice(int fd) : fd_(fd) {}
  int fd_;
};
