// The terminal edge: the ConsoleEdge the reader runs on. It owns the user's
// terminal for the run (raw keys, the alternate screen, the hidden cursor),
// presents the console's grid on it and decodes its key sequences.
//
// Use from the entry point:
//
//   TerminalFacts facts;
//   std::string error;
//   std::unique_ptr<ConsoleEdge> edge = OpenTerminalEdge(facts, error);
//   if (!edge) { std::fprintf(stderr, "%s\n", error.c_str()); return 1; }
//   ResetConsole(*edge, facts.rows, facts.colourDisplay);
//   int status = 0;
//   try { ... } catch (const ProgramEnd& end) { status = end.status; }
//   edge.reset();  // the terminal is given back, then the farewell text shows
//   return status;
//
// Destroying the edge (or CloseTerminalEdge, or std::exit) restores the
// terminal exactly once. SIGTERM, SIGHUP, SIGQUIT and every other signal
// whose default action ends a process restore it as well and end the program
// with status 128 + the signal number; the crash signals (SIGSEGV, SIGABRT...)
// restore it and then end the program as they would have. Ctrl-Z and SIGTSTP
// suspend with the terminal given back and repaint on return.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/book_glyphs.h"
#include "console/console_edge.h"

// What the terminal tells the reader at start: its height in rows (10 to 255;
// on a wider terminal the 80 columns stand centred) and whether it shows
// colours. When the terminal's size changes later, the edge hands each new
// height up as an event; below 80 by 10 it shows a notice of the size and
// drops the keys typed meanwhile, all but the keyboard break, until the
// terminal is large enough again. Ctrl-L draws the whole terminal again.
// colourDisplay is false on a terminal without colours and whenever the
// NO_COLOR environment variable is set and not empty: the reader then runs
// as on the monochrome display.
struct TerminalFacts {
  uint8_t rows = 25;
  bool colourDisplay = true;
};

// Takes over the terminal on standard input and output. Returns null, with
// a message for the user in `error` and the terminal untouched, when either
// is not a terminal, when TERM names no terminal type that terminfo knows or
// one that cannot place the cursor (dumb), or when the terminal is smaller
// than 80 columns by 10 rows.
// Only one terminal edge exists at a time. The cells show `bookGlyphs`, the
// bound book's own glyphs (glyph_table.h).
std::unique_ptr<ConsoleEdge> OpenTerminalEdge(TerminalFacts& facts, std::string& error,
                                              const BookGlyphs& bookGlyphs = {});

// Gives the terminal back now (modes, screen, cursor) and prints the farewell
// text; later calls and the edge's destructor then do nothing more.
void CloseTerminalEdge();
