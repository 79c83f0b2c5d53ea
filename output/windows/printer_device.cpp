// The printer on Windows: the path bound into the book (a file, or a device
// name such as LPT1 that the system lets a program write), opened once for
// appending. Windows tells a program nothing of a printer's paper or
// selection through such a path, so it counts as ready.
#include "output/printer_device.h"

#include <fcntl.h>
#include <io.h>

std::unique_ptr<SystemPrinterDevice> SystemPrinterDevice::Open(const std::string& path) {
  const int fd = ::_open(path.c_str(), _O_WRONLY | _O_APPEND | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) return nullptr;
  if (::_isatty(fd)) {
    ::_close(fd);
    return nullptr;
  }
  return std::unique_ptr<SystemPrinterDevice>(new SystemPrinterDevice(fd));
}

SystemPrinterDevice::~SystemPrinterDevice() {
  ::_close(fd_);
}

WriteOutcome SystemPrinterDevice::Write(std::string_view bytes, StopCheck stop) {
  return WriteWatched(fd_, bytes, stop);
}

bool SystemPrinterDevice::Ready() {
  return true;
}
