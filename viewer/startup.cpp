// Start-up in its fixed order of steps, and the shutdown that undoes on the
// console what start-up and the run changed.
#include "viewer/startup.h"

#include "console/console_output.h"
#include "console/cursor.h"
#include "console/screen_writer.h"
#include "console/windows.h"
#include "manuscript/manuscript_image.h"
#include "manuscript/menu_titles.h"
#include "output/output_state.h"
#include "search/search_state.h"
#include "viewer/display/bottom_row.h"
#include "viewer/display/colour_schemes.h"
#include "viewer/display/page_display.h"
#include "viewer/display/status_lines.h"
#include "viewer/display/viewer_state.h"
#include "viewer/section_menu.h"

namespace {

void ShowFirstScreen() {
  if (Header().menuCount() >= 2) {
    SectionMenu();
  } else {
    DrawStatusBars();
    DrawPage();
  }
}

}  // namespace

// The resets come first: they only set values, so the order of start-up's
// steps shows only where something reaches the screen or may end the run.
void ResetReader(int argc, const char* const* argv) {
  ResetViewer();
  Console& console = TheConsole();
  console.videoType = ClassifyDisplay();
  DisableBlink(console.videoType);
  ResetSearchState();
  ResetOutput();
  ApplyColourParameter(argc, argv);
  UseBodyAttribute();
  FillBlock(1, 1, kScreenColumns, View().screenRows, colour::kLightGrey, colour::kBlack, ' ');
  HideCursor();
  EvenMenuTitles();
}

void StartUp(int argc, const char* const* argv) {
  ResetReader(argc, argv);
  ShowFirstScreen();
}

void ShutDown() {
  EnableBlink(TheConsole().videoType);
  ShowCursor();
  CurrentAttribute() = TheViewer().savedAttribute;
  ClearScreen();
}
