// A reader set up headless for the search tests: a bound test manuscript, a
// colour console on a scripted edge that also keeps the bottom row of every
// frame it was shown, the view on line 1, colour scheme 0, and the search
// state and shared range at their start-up values.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "console/grid_dump.h"
#include "console/scripted_edge.h"
#include "tests/support/test_image.h"

// What the bottom row showed at one present, with the cursor.
struct BottomRowFrame {
  std::string text;
  std::string attributes;
  uint8_t cursorColumn;
  bool cursorVisible;
};

class RecordingEdge : public ScriptedEdge {
 public:
  void Present(Console& console) override;
  InputEvent ReadInput() override;
  std::vector<BottomRowFrame> frames;
  unsigned pollsAtLastRead = 0;  // polls before the last key was read
};

class SearchTest : public testing::Test {
 protected:
  void Start(const TestManuscript& manuscript, uint8_t rows = 25);
  // Queues the keys of a Find (text, Enter, scope letter) and runs it.
  void Find(const std::string& text, char scope);
  // Runs FindText as the main loop does for R.
  void Repeat();
  // The columns of a row whose cells have the attribute.
  static std::vector<unsigned> ColumnsIn(uint8_t row, TextAttribute attribute);
  // Keyboard tests since the last key read: those of a scan that read nothing.
  unsigned PollsSinceLastRead() const { return edge.polls - edge.pollsAtLastRead; }
  // Frames that showed the progress line.
  std::vector<BottomRowFrame> ProgressFrames() const;

  RecordingEdge edge;
};

// `count` lines "Line 1", "Line 2", ..., with some lines replaced.
TestManuscript LinesWith(unsigned count,
                         std::initializer_list<std::pair<unsigned, std::string>> replaced);

inline constexpr TextAttribute kBody = 0x07;    // scheme 0
inline constexpr TextAttribute kPrompt = 0x1F;  // scheme 0
inline constexpr TextAttribute kFound = 0x30;   // colour display
