// A clean console on a scripted edge for every test: the services started in
// the reader's order, on a 25-row colour display unless a test restarts it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/console_reset.h"
#include "console/console_state.h"
#include "console/keyboard.h"
#include "console/screen_writer.h"
#include "console/windows.h"
#include "tests/support/grid_dump.h"
#include "tests/support/scripted_edge.h"

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { Restart(25, true); }

  void Restart(uint8_t rows, bool colour, TextAttribute startAttribute = 0x07) {
    edge = ScriptedEdge{};
    ResetConsole(edge, rows, colour, startAttribute);
  }

  // Fills every cell with a character that tells its row, in attribute 07h,
  // so that a stray write anywhere shows in the dump.
  void FillWithRowMarks() {
    for (unsigned row = 1; row <= TheConsole().screenRows; ++row) {
      uint8_t mark = static_cast<uint8_t>('a' + (row - 1) % 26);
      PutText(1, static_cast<uint8_t>(row), 0x07, FillString(mark, 80));
    }
  }

  ScriptedEdge edge;
};

inline std::string Repeat(char c, size_t n) {
  return std::string(n, c);
}
