// The GoogleTest fixture of the headless reader: a recording edge, and the
// reader started on its first page the way start-up leaves it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless_reader.h"
#include "tests/support/recording_edge.h"

class HeadlessReaderTest : public testing::Test {
 protected:
  // The reader on its first page (StartOnFirstPage) on this test's edge.
  void Start(const TestManuscript& manuscript, uint8_t rows = 25) {
    StartOnFirstPage(edge, manuscript, WithRows(rows));
  }

  // The presented bottom rows that began with `text`.
  std::vector<BottomRowFrame> FramesShowing(const std::string& text) const {
    std::vector<BottomRowFrame> showing;
    for (const BottomRowFrame& frame : edge.frames) {
      if (frame.text.rfind(text, 0) == 0) showing.push_back(frame);
    }
    return showing;
  }
  // True when some presented bottom row began with `text`.
  bool Showed(const std::string& text) const { return !FramesShowing(text).empty(); }

  RecordingEdge edge;
};

// Scheme 0 on a colour display, as the reader starts on a test manuscript.
inline constexpr TextAttribute kBodyAttribute = 0x07;
inline constexpr TextAttribute kPromptAttribute = 0x1F;
inline constexpr TextAttribute kFoundAttribute = 0x30;
