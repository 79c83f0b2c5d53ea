// A reader set up headless for the output tests: a bound test manuscript, a
// colour console on a scripted edge that keeps the bottom row of every frame
// it was shown, the view on line 1, colour scheme 0, the output state at its
// start-up values, a captured printer, the stall limit as shipped, and a fresh
// working folder of its own (typed file names are relative to it).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/scripted_edge.h"
#include "output/captured_printer.h"
#include "tests/support/test_image.h"

// What the bottom row showed at one present, with the cursor, and how many
// bytes the captured printer held then.
struct BottomRowFrame {
  std::string text;
  std::string attributes;
  uint8_t cursorColumn;
  bool cursorVisible;
  size_t printedBytes;
};

class RecordingEdge : public ScriptedEdge {
 public:
  void Present(Console& console) override;
  std::vector<BottomRowFrame> frames;
  const CapturedPrinter* printer = nullptr;
};

class OutputTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void Start(const TestManuscript& manuscript, uint8_t rows = 25);
  // True when some presented bottom row began with `text`.
  bool Showed(const std::string& text) const;
  // The presented bottom rows that began with `text`.
  std::vector<BottomRowFrame> FramesShowing(const std::string& text) const;

  RecordingEdge edge;
  CapturedPrinter printer;
  std::filesystem::path folder;

 private:
  std::filesystem::path startFolder_;
};

// The whole content of a file, or "<missing>" when it cannot be read.
std::string FileBytes(const std::filesystem::path& path);

inline constexpr TextAttribute kPromptAttribute = 0x1F;  // scheme 0
