// The headless reader for the search tests, with the Find and Repeat the main
// loop runs and readers for what the search left on the screen.
#pragma once

#include <string>
#include <vector>

#include "tests/support/headless_reader_test.h"

class SearchTest : public HeadlessReaderTest {
 protected:
  // Queues the keys of a Find (text, Enter, scope letter) and runs it.
  void Find(const std::string& text, char scope);
  // Runs FindText as the main loop does for R.
  void Repeat();
  // The columns of a row whose cells have the attribute.
  static std::vector<unsigned> ColumnsIn(uint8_t row, TextAttribute attribute);
  // Keyboard tests since the last key read: those of a scan that read nothing.
  unsigned PollsSinceLastRead() const { return edge.polls - edge.pollsAtLastRead; }
  // Frames that showed the progress line.
  std::vector<BottomRowFrame> ProgressFrames() const { return FramesShowing(" Searching ("); }
};
