// Start-up and shutdown: the state every command relies on is set to its
// initial values and the first screen is shown; shutdown gives the screen
// back as it was found.
#pragma once

// Runs once the console services have started: ResetReader, then the first
// screen, the section menu or the first page. Running it again starts the
// reader afresh on the bound image.
void StartUp(int argc, const char* const* argv);

// Start-up without the first screen: the viewer, the search and the output
// reset on the bound image and the console as it stands (its geometry, its
// display, the attribute in force), the display classified with blinking
// switched to bright backgrounds, the colour scheme settled from the
// manuscript and the command line (argv[1]; an invalid one ends the
// program), the screen blank, the cursor hidden, the menu titles evened out.
// The headless tests start from here.
void ResetReader(int argc, const char* const* argv);

// Blinking, the visible cursor and the starting attribute back; the screen
// blank with the cursor in the top-left cell.
void ShutDown();
