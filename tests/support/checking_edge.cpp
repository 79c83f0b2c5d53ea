// The checking edge: the reader's state judged before every read is passed on.
#include "tests/support/checking_edge.h"

#include "console/console_state.h"
#include "console/cursor.h"
#include "viewer/display/viewer_state.h"

namespace {

constexpr unsigned kWidestShift = 193;

}  // namespace

InputEvent CheckingEdge::ReadInput() {
  CheckAtRead();
  return inner_.ReadInput();
}

void CheckingEdge::CheckAtRead() {
  ++reads;
  const ViewState& view = View();
  if (view.currentLine != view.linesAbove + 1) Violated("currentLine is not linesAbove + 1");
  if (view.shift > kWidestShift) Violated("the shift is past 193");
  const Console& console = TheConsole();
  if (console.screenRows != rows_ || view.screenRows != rows_) Violated("the screen rows changed");
  if (console.cells.size() != size_t{rows_} * kRowBytes) {
    Violated("the grid is not 80 columns by screenRows");
  }
  if (!TheViewer().mainLoopWaiting) return;
  ++mainLoopReads;
  if (!console.windowStack.empty()) Violated("a window is left open in the main loop");
  if (CursorVisible()) Violated("the cursor shows in the main loop");
}

void CheckingEdge::Violated(const std::string& what) {
  violations.push_back(what);
  if (onViolation_) onViolation_(what);
}
