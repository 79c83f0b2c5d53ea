// What the terminal tests type at a bound reader's questions, as a user
// types it: each answer only once its question shows.
#pragma once

#include <string>

#include "harness/pty_program.h"

// Leaves the section menu with Enter, onto the first section's page: true
// once the menu showed and then the page, its status line on the bottom row.
[[nodiscard]] bool OpenPage(PtyProgram& reader);

// A print job of the whole manuscript: P, then `kind` ('h' or 'e') for the
// printer, W, the offered page length, and `pause` ('y' or 'n') for "Pause
// after each page". The question that did not show, or empty once each was
// answered.
[[nodiscard]] std::string PrintWholeManuscript(PtyProgram& reader, char kind, char pause);
