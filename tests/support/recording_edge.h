// A scripted edge that also keeps the bottom row of every frame it was shown,
// so that a test can tell what a command showed on the way (a progress line,
// a question, a message) and not only how the screen was left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/captured_printer.h"
#include "tests/support/scripted_edge.h"

// What the bottom row showed at one present, with the cursor, and how many
// bytes the watched printer held then.
struct BottomRowFrame {
  std::string text;
  std::string attributes;  // two hex digits a cell
  uint8_t cursorColumn;
  bool cursorVisible;
  size_t printedBytes;
};

class RecordingEdge : public ScriptedEdge {
 public:
  void Present(Console& console) override;
  InputEvent ReadInput() override;

  std::vector<BottomRowFrame> frames;
  const CapturedPrinter* printer = nullptr;  // whose bytes each frame counts, if any
  unsigned pollsAtLastRead = 0;              // keyboard tests before the last read
};
