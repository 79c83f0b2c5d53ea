// The Windows console edge: the ConsoleEdge the reader runs on in a Windows
// console. It works through the console's cell interface, which every Windows
// console has: the grid goes out as one block of character cells per frame,
// keys come in as key events with their PC scan codes, and a control handler
// takes Ctrl-C and Ctrl-Break.
//
// For its run the edge puts an own screen buffer in front (the user's buffer
// stays as it was, as a terminal's normal screen stays behind the alternate
// one) and sets the input modes that stand for raw mode. Destroying the edge
// (or CloseWindowsConsoleEdge, or std::exit) gives the console back exactly
// once: the user's buffer in front again, the input modes as they were, and
// then the farewell text on it. Closing the console window or ending the
// user's session gives it back as well and ends the program with status 1.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/book_glyphs.h"
#include "console/console_edge.h"

// What the console tells the reader at start: the height of its window in
// rows (10 to 255; in a wider window the 80 columns stand centred) and
// whether it shows colours (false whenever the NO_COLOR environment variable
// is set and not empty: the reader then runs as on the monochrome display).
struct WindowsConsoleFacts {
  uint8_t rows = 25;
  bool colourDisplay = true;
};

// Takes over the console of standard input and output. Returns null, with a
// message for the user in `error` and the console untouched, when either is
// not a console or when its window is smaller than 80 columns by 10 rows.
// Only one edge exists at a time. The cells show `bookGlyphs`, the bound
// book's own glyphs (glyph_table.h).
std::unique_ptr<ConsoleEdge> OpenWindowsConsoleEdge(WindowsConsoleFacts& facts, std::string& error,
                                                    const BookGlyphs& bookGlyphs = {});

// Gives the console back now and writes the farewell text; later calls and
// the edge's destructor then do nothing more.
void CloseWindowsConsoleEdge();
