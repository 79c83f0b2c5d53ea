// Text attributes to pens. The PC numbers its colours blue-green-red from the
// low bit, the terminal red-green-blue, so the low three bits are reversed.
#include "console/terminal/cell_pen.h"

namespace {

// By PC colour number: black, blue, green, cyan, red, magenta, brown, light
// grey, then their bright forms.
constexpr Rgb kTextModePalette[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

CellLook ColourLook(TextAttribute attribute, const PenMode& mode) {
  uint8_t foreground = attribute & 0x0F;
  uint8_t background = (attribute >> 4) & 0x07;
  bool bit7 = attribute & 0x80;
  CellLook look;
  if (bit7 && mode.blinkEnabled) look.pen.flags |= kPenBlink;
  if (bit7 && !mode.blinkEnabled) background |= 0x08;
  if (mode.depth == ColourDepth::kEight) {
    // Eight colours: a bright foreground is the bold dark one; a bright
    // background can only be its dark half.
    if (foreground & 0x08) look.pen.flags |= kPenBold;
    foreground &= 0x07;
    background &= 0x07;
  }
  look.pen.foreground = TerminalColour(foreground);
  look.pen.background = TerminalColour(background);
  return look;
}

// The monochrome display: black on light grey is reverse video, blue on
// black is underlined, black on black shows nothing, everything else is
// normal text; bit 3 is the bright (bold) one and bit 7 blinks.
CellLook MonochromeLook(TextAttribute attribute) {
  uint8_t foreground = attribute & 0x07;
  uint8_t background = (attribute >> 4) & 0x07;
  CellLook look;
  if (attribute & 0x80) look.pen.flags |= kPenBlink;
  if (background == 0x07 && foreground == 0) {
    look.pen.flags |= kPenReverse;
    return look;
  }
  if (background == 0 && foreground == 0) {
    look.visible = false;
    look.pen.flags = 0;
    return look;
  }
  if (attribute & 0x08) look.pen.flags |= kPenBold;
  if (background == 0 && foreground == 1) look.pen.flags |= kPenUnderline;
  return look;
}

}  // namespace

uint8_t TerminalColour(uint8_t pcColour) {
  uint8_t low = pcColour & 0x07;
  uint8_t swapped = static_cast<uint8_t>(((low & 1) << 2) | (low & 2) | ((low & 4) >> 2));
  return static_cast<uint8_t>((pcColour & 0x08) | swapped);
}

// Reversing the bits twice gives the PC number back.
Rgb TextModeRgb(uint8_t terminalColour) {
  return kTextModePalette[TerminalColour(terminalColour & 0x0F)];
}

CellLook LookOf(TextAttribute attribute, const PenMode& mode) {
  if (mode.depth == ColourDepth::kMonochrome) return MonochromeLook(attribute);
  return ColourLook(attribute, mode);
}
