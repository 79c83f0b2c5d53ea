// The search test fixture: start-up values for every piece of state the
// search reads, so each test begins from the same reader.
#include "tests/search/search_fixture.h"

#include "console/console_state.h"
#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/windows.h"
#include "manuscript/manuscript_image.h"
#include "output/output_range.h"
#include "output/output_state.h"
#include "search/text_search.h"
#include "viewer/display/bottom_row.h"
#include "viewer/display/colour_schemes.h"
#include "viewer/display/page_display.h"
#include "viewer/display/status_lines.h"
#include "viewer/display/viewer_state.h"

void RecordingEdge::Present(Console& console) {
  ScriptedEdge::Present(console);
  frames.push_back({RowText(console.screenRows), RowAttributes(console.screenRows),
                    console.cursorColumn,
                    console.cursorShape.startLine <= console.cursorShape.endLine});
}

InputEvent RecordingEdge::ReadInput() {
  pollsAtLastRead = polls;
  return ScriptedEdge::ReadInput();
}

void SearchTest::Start(const TestManuscript& manuscript, uint8_t rows) {
  BindTestImage(manuscript);
  ResetConsole(edge, rows, true);
  TheConsole().insertMode = true;
  View() = ViewState{};
  View().screenRows = rows;
  View().lineCount = Header().lineCount();
  ApplyScheme(0);
  SetPromptAttribute();
  TheViewer().foundAttribute = kFound;
  ResetSearchState();
  TheOutput().range = OutputRange{};
  TheViewer().promptCancelled = 0;
  HideCursor();
  UseBodyAttribute();
  DrawStatusBars();
  DrawPage();
}

void SearchTest::Find(const std::string& text, char scope) {
  edge.Type(text).Key(key::kEnter).Key(static_cast<uint8_t>(scope));
  FindText();
}

void SearchTest::Repeat() {
  TheSearch().repeating = true;
  FindText();
  TheSearch().repeating = false;
}

std::vector<unsigned> SearchTest::ColumnsIn(uint8_t row, TextAttribute attribute) {
  const std::string attributes = RowAttributes(row);
  const std::string wanted = AttributeRun(attribute, 1);
  std::vector<unsigned> columns;
  for (unsigned column = 1; column <= 80; ++column) {
    if (attributes.compare(2 * (column - 1), 2, wanted) == 0) columns.push_back(column);
  }
  return columns;
}

std::vector<BottomRowFrame> SearchTest::ProgressFrames() const {
  std::vector<BottomRowFrame> progress;
  for (const BottomRowFrame& frame : edge.frames) {
    if (frame.text.rfind(" Searching (", 0) == 0) progress.push_back(frame);
  }
  return progress;
}

TestManuscript LinesWith(unsigned count,
                         std::initializer_list<std::pair<unsigned, std::string>> replaced) {
  TestManuscript manuscript = NumberedLines(count);
  for (const auto& [line, text] : replaced) manuscript.lines[line - 1] = text;
  return manuscript;
}
