// Starting the console: its record and then its services, in their order.
#pragma once

#include <cstdint>

#include "console/console_edge.h"
#include "console/console_state.h"

// The console's reset, the reader's first step: the console layer starts on
// the edge (a blank grid of `rows` rows in 07h, the cursor at (1,1), the given
// display kind, the attribute in force at start with bit 7 cleared), then the
// screen writer detects the display, the window and cursor service and the
// keyboard service start, in that order. Every console value is then at its
// initial value, whatever the run before left.
void ResetConsole(ConsoleEdge& edge, uint8_t rows, bool colourDisplay,
                  TextAttribute startAttribute = kPlainAttribute);
