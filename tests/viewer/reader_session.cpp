// The headless reader run shared by the viewer tests.
#include "tests/viewer/reader_session.h"

#include <cstdio>

#include "manuscript/menu_titles.h"
#include "viewer/display/colour_schemes.h"
#include "viewer/display/viewer_state.h"
#include "viewer/entry_sequence.h"

// Runs the reader on this thread until it returns or the edge throws KeysExhausted. In the second
// case the result keeps its defaults, ended false and status -1, and the program-wide state stays
// as the last key left it. Other exceptions pass through to the test.
SessionResult RunSession(ScriptedEdge& edge, const TestManuscript& manuscript,
                         const SessionOptions& options) {
  BindTestImage(manuscript);
  std::vector<const char*> argv = {"reader"};
  // The pointers refer to the caller's strings, which stay alive for the whole call.
  for (const std::string& argument : options.arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  ReaderLaunch launch;
  launch.rows = options.rows;
  launch.colourDisplay = options.colourDisplay;
  launch.startAttribute = options.startAttribute;
  // The closing null pointer is not counted, as with the arguments of main.
  launch.argc = static_cast<int>(argv.size() - 1);
  launch.argv = argv.data();
  SessionResult result;
  try {
    result.status = RunReader(edge, launch);
    result.ended = true;
  } catch (const KeysExhausted&) {
  }
  return result;
}

TestManuscript SectionedLines(unsigned lineCount, const std::vector<uint16_t>& sectionStarts) {
  TestManuscript m = NumberedLines(lineCount);
  m.sectionStarts = sectionStarts;
  for (size_t k = 1; k <= sectionStarts.size(); ++k) {
    m.menuTitles.push_back("Section " + std::to_string(k));
  }
  return m;
}

// Section k starts at line k, so there should be at least as many lines as titles.
TestManuscript TitledSections(const std::vector<std::string>& titles, unsigned lineCount) {
  TestManuscript m = NumberedLines(lineCount);
  m.menuTitles = titles;
  for (size_t k = 1; k <= titles.size(); ++k) m.sectionStarts.push_back(static_cast<uint16_t>(k));
  return m;
}

// The titles are evened out after binding, since they belong to the bound manuscript.
void StartDisplay(ScriptedEdge& edge, const TestManuscript& manuscript, uint8_t rows) {
  ResetConsole(edge, rows, true);
  BindTestImage(manuscript);
  EvenMenuTitles();
  // The view is program-wide and may hold an earlier test's position or shift. It is reset before
  // the height and line count are set, or the reset would wipe them.
  View() = ViewState{};
  View().screenRows = rows;
  View().lineCount = static_cast<uint16_t>(manuscript.lines.size());
  ApplyScheme(0);
  TheViewer().promptAttribute = 0x1F;
}

namespace {

// Rows and columns count from 1, and each cell is a character byte followed by its attribute byte.
// Cells outside the presented grid are skipped, so the result is shorter than asked for, and empty
// if nothing was presented.
template <typename Visit>
void ForPresentedCells(const ScriptedEdge& edge, uint8_t row, uint8_t first, uint8_t last,
                       Visit visit) {
  for (unsigned column = first; column <= last; ++column) {
    size_t at = (row - 1u) * kRowBytes + (column - 1u) * 2;
    if (at + 1 < edge.presentedCells.size())
      visit(edge.presentedCells[at], edge.presentedCells[at + 1]);
  }
}

}  // namespace

std::string PresentedRowText(const ScriptedEdge& edge, uint8_t row, uint8_t first, uint8_t last) {
  std::string text;
  ForPresentedCells(edge, row, first, last,
                    [&](uint8_t c, uint8_t) { text += static_cast<char>(c); });
  return text;
}

std::string PresentedRowAttributes(const ScriptedEdge& edge, uint8_t row, uint8_t first,
                                   uint8_t last) {
  std::string hex;
  ForPresentedCells(edge, row, first, last, [&](uint8_t, uint8_t a) {
    // Room for two hex digits and the terminating null.
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", a);
    hex += digits;
  });
  return hex;
}
