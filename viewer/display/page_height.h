// The page follows the terminal's height: the screen that owns the grid takes
// the new number of rows for the grid and the view together.
#pragma once

// The grid and the view take the terminal's height; the view keeps its first
// line (the window may reach past the end, as after a PgDn). Nothing is drawn.
void TakeTerminalHeightForView();

// When the terminal's height is not the page's: takes it, then draws both
// status lines and the page for it. False when there was nothing to do.
bool FitPageToTerminal();
