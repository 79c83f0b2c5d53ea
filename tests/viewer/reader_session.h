// Runs the whole reader headless for a test: a manuscript built in code is
// bound, the entry sequence runs on a scripted edge with the given keys, and
// the run ends when the reader ends or the script runs out of keys. The grid,
// the view and the other program-wide state are then left for the test to read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/scripted_edge.h"
#include "tests/support/test_image.h"

struct SessionOptions {
  uint8_t rows = 25;
  bool colourDisplay = true;
  uint8_t startAttribute = 0x07;
  std::vector<std::string> arguments;  // after the program name
};

struct SessionResult {
  bool ended = false;  // the reader ended (rather than running out of keys)
  int status = -1;     // its exit status when it ended
};

// Binds `manuscript` and runs the reader with the keys already queued on `edge`.
SessionResult RunSession(ScriptedEdge& edge, const TestManuscript& manuscript,
                         const SessionOptions& options = {});

// The display layer alone, for tests of one drawing operation: the console
// started, the manuscript bound with its titles evened out, the view at line
// 1 with no shift, scheme 0 and prompts in 1Fh. Nothing is drawn yet.
void StartDisplay(ScriptedEdge& edge, const TestManuscript& manuscript, uint8_t rows = 25);

// The characters and the attributes (two hex digits a cell) of a row of the
// grid as the edge was last shown it, that is when the reader last waited.
std::string PresentedRowText(const ScriptedEdge& edge, uint8_t row, uint8_t first = 1,
                             uint8_t last = 80);
std::string PresentedRowAttributes(const ScriptedEdge& edge, uint8_t row, uint8_t first = 1,
                                   uint8_t last = 80);

// A manuscript of numbered lines with sections starting at the given lines
// and menu titles "Section 1", "Section 2", ... one per section.
TestManuscript SectionedLines(unsigned lineCount, const std::vector<uint16_t>& sectionStarts);

// A manuscript of `lineCount` lines whose menu titles are the given ones,
// with section k starting at line k.
TestManuscript TitledSections(const std::vector<std::string>& titles, unsigned lineCount = 100);
