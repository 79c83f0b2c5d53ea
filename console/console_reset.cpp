// The console's reset: the console layer on the edge, then the display's
// classification, the window and cursor service and the keyboard service.
#include "console/console_reset.h"

#include "console/keyboard.h"
#include "console/screen_writer.h"
#include "console/windows.h"

namespace {

// The first scan line of the normal underline cursor on each display kind.
uint8_t NormalStartFor(bool colourDisplay) {
  return colourDisplay ? 6 : 12;
}
uint8_t NormalEndFor(bool colourDisplay) {
  return colourDisplay ? 7 : 13;
}

// The console layer itself: the grid, the cursor, the attributes and the
// edge; every other value at its default until its service starts.
void StartConsoleLayer(ConsoleEdge& edge, uint8_t rows, bool colourDisplay,
                       TextAttribute startAttribute) {
  Console& console = TheConsole();
  console = Console{};
  console.screenRows = rows == 0 ? 1 : rows;  // a grid always has a row to write on
  console.terminalRows = console.screenRows;
  console.cells.assign(size_t{console.screenRows} * kRowBytes, 0);
  for (size_t i = 0; i < console.cells.size(); i += 2) {
    console.cells[i] = ' ';
    console.cells[i + 1] = kPlainAttribute;
  }
  console.cursorShape = {NormalStartFor(colourDisplay), NormalEndFor(colourDisplay)};
  console.areaBottom = console.screenRows;
  // Bit 7 of the attribute found at start means blink or bright background
  // depending on the display's setting; writes at the cursor never use it.
  console.currentAttribute = startAttribute & 0x7F;
  console.colourDisplay = colourDisplay;
  console.edge = &edge;
  // Until start-up classifies the display, the classification follows the
  // display kind, so that blink switching is right from the first call.
  console.videoType = ClassifyDisplay();
}

}  // namespace

void ResetConsole(ConsoleEdge& edge, uint8_t rows, bool colourDisplay,
                  TextAttribute startAttribute) {
  StartConsoleLayer(edge, rows, colourDisplay, startAttribute);
  StartWindowService();
  StartKeyboardService();
}
