// The checking edge: the reader's state judged before every read is passed on.
#include "tests/support/checking_edge.h"

#include "console/console_state.h"
#include "console/cursor.h"
#include "console/screen_size.h"
#include "viewer/display/viewer_state.h"

namespace {

constexpr unsigned kWidestShift = 193;

}  // namespace

// The check comes before the inner read, so it judges the state the reader left when it asked for
// input. A new height is stored only afterwards and counts from the next read on; a resize below
// kLeastScreenRows is still handed up but leaves the expected height alone.
InputEvent CheckingEdge::ReadInput() {
  CheckAtRead();
  const InputEvent event = inner_.ReadInput();
  if (event.kind == InputEvent::kResize && event.rows >= kLeastScreenRows) {
    terminalRows_ = event.rows;
  }
  return event;
}

void CheckingEdge::CheckAtRead() {
  ++reads;
  const ViewState& view = View();
  if (view.currentLine != view.linesAbove + 1) Violated("currentLine is not linesAbove + 1");
  // With a lineCount of 0 no currentLine can pass.
  if (view.currentLine < 1 || view.currentLine > view.lineCount) {
    Violated("the first line shown is not a line of the manuscript");
  }
  if (view.shift > kWidestShift) Violated("the shift is past 193");
  const Console& console = TheConsole();
  if (view.screenRows != console.screenRows) Violated("the view and the grid differ in rows");
  if (console.cells.size() != size_t{console.screenRows} * kRowBytes) {
    Violated("the grid is not 80 columns by screenRows");
  }
  // The remaining rules bind only while the main loop waits; other reads stop here and are counted
  // in reads alone.
  if (!TheViewer().mainLoopWaiting) return;
  ++mainLoopReads;
  if (view.screenRows != terminalRows_) {
    Violated("the page does not have the terminal's height in the main loop");
  }
  if (!console.windowStack.empty()) Violated("a window is left open in the main loop");
  if (CursorVisible()) Violated("the cursor shows in the main loop");
}

void CheckingEdge::Violated(const std::string& what) {
  // Kept before the handler runs, so the finding is still listed if the handler throws.
  violations.push_back(what);
  if (onViolation_) onViolation_(what);
}
