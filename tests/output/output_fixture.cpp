// The output test fixture: the captured printer in place of the printer
// stream, and a working folder removed after each test.
#include "tests/output/output_fixture.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "output/output_state.h"
#include "output/printer_stream.h"

void OutputTest::SetUp() {
  startFolder_ = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "output_test_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  folder = pattern;
  std::filesystem::current_path(folder);
  UsePrinterDevice(&printer);
  edge.printer = &printer;
  ResetOutput();
}

void OutputTest::TearDown() {
  OpenPrinterStream("");  // closes a device a test opened
  UsePrinterDevice(nullptr);
  std::filesystem::current_path(startFolder_);
  std::error_code ignored;
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(folder, ignored);
}

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
