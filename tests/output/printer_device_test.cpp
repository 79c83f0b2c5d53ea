// The Linux printer device: how the drivers' status answers map to ready,
// how a file or FIFO bound as the printer is opened and written, and that a
// terminal never is.
#include "output/printer_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "output/printer_stream.h"
#include "tests/output/output_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

TEST(PrinterStatus, ReadyOnlyWhenNotBusySelectedWithPaperAndNoError) {
  const std::pair<uint8_t, bool> cases[] = {
      {0x90, true},  {0x91, true},  {0xD0, true},  {0xD7, true},   // ack and time-out ignored
      {0x10, false}, {0xB0, false}, {0x80, false}, {0x98, false},  // busy, paper, off line, error
      {0x00, false}, {0xFF, false},
  };
  for (const auto& [status, ready] : cases) {
    EXPECT_EQ(StatusMeansReady(status), ready) << std::hex << int(status);
  }
}

TEST(PrinterStatus, ParallelPortRegisterHasActiveLowErrorAndAcknowledge) {
  // Register bits: 7 not busy, 6 nAck, 5 paper out, 4 selected, 3 nError.
  const std::pair<uint8_t, bool> cases[] = {
      {0xD8, true},   // idle, on line, paper, no fault
      {0x98, true},   // acknowledge pulse in progress
      {0x58, false},  // busy
      {0xF8, false},  // out of paper
      {0xC8, false},  // off line
      {0xD0, false},  // fault
      {0x7F, false},  // no printer: busy with every other line floating high
  };
  for (const auto& [reg, ready] : cases) {
    EXPECT_EQ(StatusMeansReady(StatusFromParallelPort(reg)), ready) << std::hex << int(reg);
  }
}

TEST(PrinterStatus, UsbPortStatusHasNoBusyLine) {
  // Port status bits: 5 paper empty, 4 select, 3 not error.
  const std::pair<uint8_t, bool> cases[] = {
      {0x18, true}, {0x38, false}, {0x08, false}, {0x10, false}, {0x00, false},
  };
  for (const auto& [portStatus, ready] : cases) {
    EXPECT_EQ(StatusMeansReady(StatusFromUsbPrinter(portStatus)), ready)
        << std::hex << int(portStatus);
  }
}

class PrinterDeviceTest : public OutputTest {};

TEST_F(PrinterDeviceTest, RegularFileIsAppendedToAndCountsAsReady) {
  std::ofstream("printer.out", std::ios::binary) << "earlier job";
  std::unique_ptr<SystemPrinterDevice> device = SystemPrinterDevice::Open("printer.out");
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(device->Ready());
  EXPECT_EQ(device->Write("\x1b-\x00"s, nullptr), WriteOutcome::kWritten);
  // No buffering: the bytes are in the file before the device is closed.
  EXPECT_EQ(FileBytes("printer.out"), "earlier job\x1b-\x00"s);
}

TEST_F(PrinterDeviceTest, NothingIsCreatedAndDirectoriesAreRefused) {
  fs::create_directory("spool");
  EXPECT_EQ(SystemPrinterDevice::Open("absent.out"), nullptr);
  EXPECT_FALSE(fs::exists("absent.out"));
  EXPECT_EQ(SystemPrinterDevice::Open("spool"), nullptr);
  EXPECT_EQ(SystemPrinterDevice::Open("spool/none/lp"), nullptr);
}

TEST_F(PrinterDeviceTest, FifoNeedsAReaderAndThenTakesTheBytes) {
  ASSERT_EQ(mkfifo("lp.fifo", 0600), 0);
  // Without a reader the device cannot be opened, and opening does not wait.
  EXPECT_EQ(SystemPrinterDevice::Open("lp.fifo"), nullptr);

  const int reader = open("lp.fifo", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::unique_ptr<SystemPrinterDevice> device = SystemPrinterDevice::Open("lp.fifo");
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(device->Ready());
  EXPECT_EQ(device->Write("page\f", nullptr), WriteOutcome::kWritten);
  char received[16] = {};
  EXPECT_EQ(read(reader, received, sizeof received), 5);
  EXPECT_EQ(std::string(received, 5), "page\f");
  close(reader);
}

TEST_F(PrinterDeviceTest, OtherCharacterDevicesCountAsReady) {
  std::unique_ptr<SystemPrinterDevice> device = SystemPrinterDevice::Open("/dev/null");
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(device->Ready());
  EXPECT_EQ(device->Write("x", nullptr), WriteOutcome::kWritten);
}

// A printer path that leads to a terminal would send the manuscript's bytes,
// printer commands included, raw to a screen: it is never opened as one.
TEST_F(PrinterDeviceTest, TerminalsAreRefused) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  fs::create_symlink(ptsname(master), "lp-link");
  for (const std::string& path :
       {std::string(ptsname(master)), std::string("lp-link"), std::string("/dev/ptmx")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(SystemPrinterDevice::Open(path), nullptr);
    OpenPrinterStream(path);
    EXPECT_FALSE(PrinterReady());
  }
  close(master);
}

TEST_F(PrinterDeviceTest, FailedWriteIsReported) {
  std::unique_ptr<SystemPrinterDevice> device = SystemPrinterDevice::Open("/dev/full");
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->Write("x", nullptr), WriteOutcome::kFailed);
}

TEST_F(PrinterDeviceTest, OpenedStreamIsThePrinterOfTheRun) {
  std::ofstream("bound.out", std::ios::binary) << "";
  OpenPrinterStream("bound.out");
  EXPECT_TRUE(PrinterReady());
  EXPECT_EQ(SendToPrinter("one"), WriteOutcome::kWritten);
  EXPECT_EQ(SendToPrinter("two"), WriteOutcome::kWritten);
  EXPECT_EQ(FileBytes("bound.out"), "onetwo");

  OpenPrinterStream("absent.out");
  EXPECT_FALSE(PrinterReady());
  EXPECT_EQ(SendToPrinter("three"), WriteOutcome::kFailed);
  OpenPrinterStream("");
  EXPECT_FALSE(PrinterReady());
}

}  // namespace
