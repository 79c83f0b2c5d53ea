// The ViewState: which line stands on the first text row and how far the page
// is shifted sideways. Always currentLine == linesAbove + 1.
#pragma once

#include <cstdint>

struct ViewState {
  uint8_t screenRows = 25;   // row 1 top bar, 2..screenRows-1 text, screenRows bottom line
  uint16_t lineCount = 1;    // the manuscript's lineCount
  uint16_t currentLine = 1;  // line on row 2
  uint16_t linesAbove = 0;   // lines above row 2
  uint8_t shift = 0;         // horizontal shift, 0 to 193
};
