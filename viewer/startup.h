// Start-up and shutdown: the state every command relies on is set to its
// initial values and the first screen is shown; shutdown gives the screen
// back as it was found.
#pragma once

// Runs once the console services have started: takes the screen geometry and
// the attribute in force, settles the colour scheme from the manuscript and
// the command line (argv[1]; an invalid one ends the program), resets the
// view, the search and the output state, and shows the section menu or the
// first page. Running it again starts the reader afresh on the bound image.
void StartUp(int argc, const char* const* argv);

// Blinking, the visible cursor and the starting attribute back; the screen
// blank with the cursor in the top-left cell.
void ShutDown();
