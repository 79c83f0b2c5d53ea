// The viewer's program-wide values in one record: the view, the colour
// scheme's attributes and the other fixed colours, the margin, the section
// menu's remembered entry, the line range that the output and the search
// share, and whether the main loop is waiting for a key. Start-up resets it; the page,
// the status lines, the commands, the search and the output read it.
#pragma once

#include <cstdint>

#include "common/counted_string.h"
#include "console/console_state.h"
#include "viewer/display/line_range.h"
#include "viewer/display/view_state.h"

// Scheme 0: light grey text, yellow emphasis, a black on light grey status bar.
inline constexpr TextAttribute kSchemeZeroBody = 0x07;
inline constexpr TextAttribute kSchemeZeroEmphasis = 0x0E;
inline constexpr TextAttribute kSchemeZeroStatus = 0x70;
// Prompts stand in white on blue, or on black: on a monochrome display and
// where the scheme's status bar is blue.
inline constexpr TextAttribute kPromptOnBlue = 0x1F;
inline constexpr TextAttribute kPromptOnBlack = 0x0F;

// The prompts' attribute under colour scheme `scheme` on a colour display:
// schemes 4 and 7 have a blue status bar, so their prompts stand on black.
inline TextAttribute ColourPromptAttribute(uint8_t scheme) {
  return (scheme == 4 || scheme == 7) ? kPromptOnBlack : kPromptOnBlue;
}
// Found text: black on cyan, or black on light grey on a monochrome display.
inline constexpr TextAttribute kColourFoundAttribute = 0x30;
inline constexpr TextAttribute kMonochromeFoundAttribute = 0x70;

struct ViewerState {
  ViewState view;
  TextAttribute bodyAttribute = kSchemeZeroBody;  // the colour scheme in force
  TextAttribute emphasisAttribute = kSchemeZeroEmphasis;
  TextAttribute statusAttribute = kSchemeZeroStatus;
  TextAttribute promptAttribute = kPromptOnBlue;  // prompts and messages on the bottom row
  TextAttribute foundAttribute = kColourFoundAttribute;
  TextAttribute savedAttribute = kPlainAttribute;  // the console's attribute at start
  CountedString marginString;                      // leftMargin blanks, at most 80
  uint8_t menuSelection = 1;                       // highlighted section-menu entry, from 1
  // The lines the last range question or Find chose: the output commands
  // write them and a Repeat scans them again. Empty from line 1 at start.
  LineRange range;
  // True while the main loop waits for its next key: then nothing but the
  // page and its status lines stands on the screen.
  bool mainLoopWaiting = false;
};

// The program-wide viewer record.
ViewerState& TheViewer();

// The viewer's reset, on the bound image and the started console: every
// value at its start-up value. The view covers the console's rows from line 1
// without a shift, the margin is as wide as the header's leftMargin (at most
// 80), the attribute in force is kept as the one to restore at the end, found
// text and prompts get the display's attributes, and the scheme is scheme 0
// until start-up settles it.
void ResetViewer();

// The view, read on every drawing path.
inline ViewState& View() {
  return TheViewer().view;
}

// Puts line `line` on the first text row (keeps the invariant).
inline void SetTopLine(uint16_t line) {
  View().currentLine = line;
  View().linesAbove = static_cast<uint16_t>(line - 1);
}
