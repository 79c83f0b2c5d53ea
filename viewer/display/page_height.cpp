// The page laid out again for a new terminal height. The view's first line
// never has to move: every line number stays a line of the manuscript, and
// rows past its end show blank, so a taller or shorter window over the same
// first line is always a sound view.
#include "viewer/display/page_height.h"

#include "console/screen_size.h"
#include "viewer/display/page_display.h"
#include "viewer/display/status_lines.h"
#include "viewer/display/viewer_state.h"

void TakeTerminalHeightForView() {
  TakeTerminalHeight();
  View().screenRows = TheConsole().screenRows;
}

bool FitPageToTerminal() {
  if (!TerminalHeightChanged()) return false;
  TakeTerminalHeightForView();
  DrawStatusBars();
  DrawPage();
  return true;
}
