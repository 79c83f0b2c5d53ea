// The section menu: every menu title on one full screen, in one, two or three
// columns; Enter jumps to the highlighted section, Esc leaves the view alone.
#pragma once

#include <cstdint>
#include <optional>

#include "console/console_state.h"

// Shows the menu, runs it, puts the chosen section's first line on the first
// text row (not after Esc) and redraws the status lines and the page.
void SectionMenu();

// Draws the menu on the prepared screen and runs its keys: the chosen entry
// (also kept in MenuSelection for the next opening), or nothing after Esc.
[[nodiscard]] std::optional<uint8_t> RunMenu(uint8_t foreground, uint8_t background,
                                             TextAttribute highlight);
