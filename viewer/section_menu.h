// The section menu: every menu title on one full screen, in one, two or three
// columns; Enter jumps to the highlighted section, Esc leaves the view alone.
#pragma once

#include <cstdint>

#include "console/console_state.h"

// Shows the menu, runs it, puts the chosen section's first line on the first
// text row (not after Esc) and redraws the status lines and the page.
void SectionMenu();

// Draws the menu on the prepared screen and runs its keys; afterwards
// MenuSelection holds the chosen entry and PromptCancelled is 27 after Esc.
void RunMenu(uint8_t foreground, uint8_t background, TextAttribute highlight);
