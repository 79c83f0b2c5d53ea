// The PrinterStream of the run: the device opened at start, or a device a
// test put in its place, and the stop check of the job that prints.
#include "output/printer_stream.h"

#include <memory>

#include "output/printer_device.h"

namespace {

std::unique_ptr<SystemPrinterDevice> OpenedDevice;
PrinterDevice* Stream = nullptr;
StopCheck Watcher = nullptr;

}  // namespace

void OpenPrinterStream(const std::string& devicePath) {
  OpenedDevice = devicePath.empty() ? nullptr : SystemPrinterDevice::Open(devicePath);
  Stream = OpenedDevice.get();
}

void UsePrinterDevice(PrinterDevice* device) {
  Stream = device;
}

void WatchPrinterWrites(StopCheck stop) {
  Watcher = stop;
}

bool PrinterReady() {
  return Stream != nullptr && Stream->Ready();
}

WriteOutcome SendToPrinter(std::string_view bytes) {
  return Stream != nullptr ? Stream->Write(bytes, Watcher) : WriteOutcome::kFailed;
}
