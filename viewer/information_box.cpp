// The information box is the reader's one pop-up window: the window stack
// saves the cells and the cursor under it and gives them back on closing.
#include "viewer/information_box.h"

#include <algorithm>

#include "console/keyboard.h"
#include "console/windows.h"
#include "manuscript/manuscript_image.h"
#include "viewer/display/colour_schemes.h"

namespace {

constexpr uint8_t kBoxLeft = 8;
constexpr uint8_t kBoxTop = 6;
constexpr uint8_t kBoxRight = 72;
constexpr uint8_t kBoxBottom = 20;
constexpr FrameStyle kSingleLine = 1;

}  // namespace

void InformationBox() {
  const bool colourDisplay = IsColourDisplay();
  const uint8_t foreground = colourDisplay ? colour::kWhite : colour::kLightGrey;
  const uint8_t background = colourDisplay ? colour::kBlue : colour::kBlack;
  OpenWindow(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, foreground, background, kSingleLine);
  CurrentAttribute() = MakeAttribute(foreground, background);
  ManuscriptHeader header = Header();
  unsigned count = std::min<unsigned>(header.infoCount(), layout::kMaxInfoLines);
  for (unsigned n = 1; n <= count; ++n) {
    PutTextCentred(10, 70, static_cast<uint8_t>(kBoxTop + 1 + n), foreground, background,
                   header.infoLine(n));
  }
  ReadKeyPress();  // any key closes the box and does nothing else
  CloseWindow();
  UseBodyAttribute();
}
