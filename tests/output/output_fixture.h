// The headless reader for the output tests, with a captured printer (whose
// bytes every recorded frame counts), the output state at its start-up values
// even before Start, and a fresh working folder of its own: typed file names
// are relative to it.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/captured_printer.h"
#include "tests/support/headless_reader_test.h"

class OutputTest : public HeadlessReaderTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  CapturedPrinter printer;
  std::filesystem::path folder;

 private:
  std::filesystem::path startFolder_;
};

// The whole content of a file, or "<missing>" when it cannot be read.
std::string FileBytes(const std::filesystem::path& path);
