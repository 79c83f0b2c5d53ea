// The viewer record and its reset.
#include "viewer/display/viewer_state.h"

#include <algorithm>

#include "console/console_output.h"
#include "console/screen_writer.h"
#include "manuscript/manuscript_image.h"

// The record is built on the first call, and every caller shares that one object.
ViewerState& TheViewer() {
  static ViewerState viewer;
  return viewer;
}

void ResetViewer() {
  ViewerState& viewer = TheViewer();
  // Has to come first: it overwrites the whole record, including the range and the text colours,
  // which stay at scheme 0 here.
  viewer = ViewerState{};
  viewer.savedAttribute = CurrentAttribute();
  viewer.view.screenRows = ConsoleRows();
  viewer.view.lineCount = Header().lineCount();
  // A leftMargin of 200 gives 80 blanks.
  viewer.marginString = FillString(' ', std::min<uint8_t>(Header().leftMargin(), kScreenColumns));
  if (IsColourDisplay()) {
    viewer.foundAttribute = kColourFoundAttribute;
    // Only the prompts follow the header's scheme here: scheme 4 gives white on black, scheme 1
    // white on blue.
    viewer.promptAttribute = ColourPromptAttribute(Header().schemeNumber());
  } else {
    viewer.foundAttribute = kMonochromeFoundAttribute;
    viewer.promptAttribute = kPromptOnBlack;
  }
}
