// An edge that checks the reader's invariants at every key read and passes
// everything else to the edge it wraps (a scripted one, in tests and
// fuzzers). At each read the view must keep currentLine == linesAbove + 1
// with its first line a line of the manuscript and a shift of at most 193,
// and the grid, the console and the view must agree on the rows; when the
// main loop is the one waiting, the page must have the height of the last
// new terminal height handed up (or the run's first), no pop-up window may be
// open and the cursor must be hidden.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_edge.h"

class CheckingEdge : public ConsoleEdge {
 public:
  // Called with each broken invariant as it is found; without one, the
  // findings are only kept in `violations`.
  using ViolationHandler = void (*)(const std::string& what);

  CheckingEdge(ConsoleEdge& inner, uint8_t rows, ViolationHandler onViolation = nullptr)
      : inner_(inner), terminalRows_(rows), onViolation_(onViolation) {}

  void Present(Console& console) override { inner_.Present(console); }
  bool KeyWaiting() override { return inner_.KeyWaiting(); }
  bool TypedAhead() override { return inner_.TypedAhead(); }
  InputEvent ReadInput() override;
  void Sleep(unsigned milliseconds) override { inner_.Sleep(milliseconds); }
  uint64_t Milliseconds() override { return inner_.Milliseconds(); }
  void Bell() override { inner_.Bell(); }
  void Farewell(std::string_view text) override { inner_.Farewell(text); }

  std::vector<std::string> violations;  // every broken invariant, in order
  unsigned reads = 0;                   // reads checked
  unsigned mainLoopReads = 0;           // of them, the main loop's

 private:
  void CheckAtRead();
  void Violated(const std::string& what);

  ConsoleEdge& inner_;
  uint8_t terminalRows_;  // the terminal's height, as last handed up
  ViolationHandler onViolation_;
};
