// Start-up in its fixed order of steps, and the shutdown that undoes on the
// console what start-up and the run changed.
#include "viewer/startup.h"

#include <algorithm>

#include "console/console_output.h"
#include "console/cursor.h"
#include "console/screen_writer.h"
#include "console/windows.h"
#include "manuscript/manuscript_image.h"
#include "manuscript/menu_titles.h"
#include "output/output_range.h"
#include "output/send_to_file.h"
#include "search/text_search.h"
#include "viewer/display/bottom_row.h"
#include "viewer/display/colour_schemes.h"
#include "viewer/display/page_display.h"
#include "viewer/display/reader_state.h"
#include "viewer/display/status_lines.h"
#include "viewer/display/view_state.h"
#include "viewer/section_menu.h"

namespace {

constexpr TextAttribute kColourFoundAttribute = 0x30;
constexpr TextAttribute kMonochromeFoundAttribute = 0x70;
constexpr TextAttribute kMonochromePromptAttribute = 0x0F;

void SetMarkingAttributes() {
  if (IsColourDisplay()) {
    FoundAttribute = kColourFoundAttribute;
    SetPromptAttribute();
  } else {
    FoundAttribute = kMonochromeFoundAttribute;
    PromptAttribute = kMonochromePromptAttribute;
  }
}

void ShowFirstScreen() {
  if (Header().menuCount() >= 2) {
    SectionMenu();
  } else {
    DrawStatusBars();
    DrawPage();
  }
}

}  // namespace

void StartUp(int argc, const char* const* argv) {
  SavedAttribute = CurrentAttribute();
  View = ViewState{};
  View.screenRows = ConsoleRows();
  TheConsole().videoType = ClassifyDisplay();
  DisableBlink(TheConsole().videoType);
  ResetSearchState();
  ApplyColourParameter(argc, argv);
  View.lineCount = Header().lineCount();
  SendFileName = CountedString{};
  OutputRange = OutputRangeRecord{};
  PromptCancelled = 0;
  View.shift = 0;
  UseBodyAttribute();
  SetMarkingAttributes();
  FillBlock(1, 1, kScreenColumns, View.screenRows, colour::kLightGrey, colour::kBlack, ' ');
  HideCursor();
  SetTopLine(1);
  MenuSelection = 1;
  MarginString = FillString(' ', std::min<uint8_t>(Header().leftMargin(), kScreenColumns));
  EvenMenuTitles();
  ShowFirstScreen();
}

void ShutDown() {
  EnableBlink(TheConsole().videoType);
  ShowCursor();
  CurrentAttribute() = SavedAttribute;
  ClearScreen();
}
