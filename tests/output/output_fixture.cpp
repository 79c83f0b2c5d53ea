// The output test fixture: the same start-up values for every piece of state
// the output commands read, and a working folder removed after each test.
#include "tests/output/output_fixture.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "console/console_state.h"
#include "console/grid_dump.h"
#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/windows.h"
#include "manuscript/manuscript_image.h"
#include "output/output_range.h"
#include "output/output_state.h"
#include "output/printer_stream.h"
#include "output/send_to_file.h"
#include "output/watched_write.h"
#include "viewer/display/bottom_row.h"
#include "viewer/display/colour_schemes.h"
#include "viewer/display/page_display.h"
#include "viewer/display/status_lines.h"
#include "viewer/display/viewer_state.h"

void RecordingEdge::Present(Console& console) {
  ScriptedEdge::Present(console);
  frames.push_back({RowText(console.screenRows), RowAttributes(console.screenRows),
                    console.cursorColumn,
                    console.cursorShape.startLine <= console.cursorShape.endLine,
                    printer ? printer->bytes.size() : 0});
}

void OutputTest::SetUp() {
  startFolder_ = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "output_test_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  folder = pattern;
  std::filesystem::current_path(folder);
  UsePrinterDevice(&printer);
  edge.printer = &printer;
  StallLimit = kStallLimit;
}

void OutputTest::TearDown() {
  StallLimit = kStallLimit;
  OpenPrinterStream("");  // closes a device a test opened
  UsePrinterDevice(nullptr);
  std::filesystem::current_path(startFolder_);
  std::error_code ignored;
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(folder, ignored);
}

void OutputTest::Start(const TestManuscript& manuscript, uint8_t rows) {
  BindTestImage(manuscript);
  ResetConsole(edge, rows, true);
  TheConsole().insertMode = true;
  View() = ViewState{};
  View().screenRows = rows;
  View().lineCount = Header().lineCount();
  ApplyScheme(0);
  SetPromptAttribute();
  TheOutput().range = OutputRange{};
  TheOutput().sendFileName = CountedString{};
  TheViewer().promptCancelled = 0;
  TheViewer().marginString = CountedString{};
  for (unsigned i = 0; i < manuscript.leftMargin && i < 80; ++i)
    AppendChar(TheViewer().marginString, ' ');
  HideCursor();
  UseBodyAttribute();
  DrawStatusBars();
  DrawPage();
}

bool OutputTest::Showed(const std::string& text) const {
  return !FramesShowing(text).empty();
}

std::vector<BottomRowFrame> OutputTest::FramesShowing(const std::string& text) const {
  std::vector<BottomRowFrame> showing;
  for (const BottomRowFrame& frame : edge.frames) {
    if (frame.text.rfind(text, 0) == 0) showing.push_back(frame);
  }
  return showing;
}

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
