// The Linux printer device. Opening does not wait (a parallel printer that is
// off line can still be opened and asked for its status), and the device
// stays non-blocking: its writes are watched writes, which wait for the
// device without holding up the reader. A terminal is never taken for the
// printer: the manuscript's bytes, printer commands included, would go raw
// to the screen.
//
// Status: the lp driver answers LPGETSTATUS with the parallel port's status
// register; the USB printer driver answers the same request with the USB
// printer class's port status. Any other writable file has no status and
// counts as ready, so a reader can also print into a file or a FIFO.
#include "output/printer_device.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <linux/major.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "output/watched_write.h"

namespace {

// The acknowledge and error lines are active low in the status register.
constexpr uint8_t kActiveLowLines = LP_PACK | LP_PERRORP;

enum class DeviceKind { kParallelPrinter, kUsbPrinter, kOther };

DeviceKind KindOf(int fd) {
  struct stat facts {};
  if (::fstat(fd, &facts) != 0 || !S_ISCHR(facts.st_mode)) return DeviceKind::kOther;
  if (major(facts.st_rdev) == LP_MAJOR) return DeviceKind::kParallelPrinter;
  if (major(facts.st_rdev) == USB_CHAR_MAJOR) return DeviceKind::kUsbPrinter;
  return DeviceKind::kOther;
}

// The status request of both printer drivers; false when it is refused.
bool ReadDriverStatus(int fd, uint8_t& status) {
  int reply = 0;
  if (::ioctl(fd, LPGETSTATUS, &reply) != 0) return false;
  status = static_cast<uint8_t>(reply);
  return true;
}

}  // namespace

uint8_t StatusFromParallelPort(uint8_t reg) {
  return static_cast<uint8_t>(reg ^ kActiveLowLines);
}

uint8_t StatusFromUsbPrinter(uint8_t portStatus) {
  using namespace printer_status;
  uint8_t status = kNotBusy | (portStatus & (kOutOfPaper | kSelected));
  if ((portStatus & LP_PERRORP) == 0) status |= kIoError;
  return status;
}

std::unique_ptr<SystemPrinterDevice> SystemPrinterDevice::Open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_APPEND | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (::isatty(fd)) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<SystemPrinterDevice>(new SystemPrinterDevice(fd));
}

SystemPrinterDevice::~SystemPrinterDevice() {
  ::close(fd_);
}

WriteOutcome SystemPrinterDevice::Write(std::string_view bytes, StopCheck stop) {
  return WriteWatched(fd_, bytes, stop);
}

bool SystemPrinterDevice::Ready() {
  uint8_t reply = 0;
  switch (KindOf(fd_)) {
    case DeviceKind::kParallelPrinter:
      return ReadDriverStatus(fd_, reply) && StatusMeansReady(StatusFromParallelPort(reply));
    case DeviceKind::kUsbPrinter:
      return ReadDriverStatus(fd_, reply) && StatusMeansReady(StatusFromUsbPrinter(reply));
    case DeviceKind::kOther:
      return true;
  }
  return false;
}
