// The reader's entry sequence on a given console edge: the console services
// in their fixed order, start-up, the main loop and shutdown. The program's
// main runs it on the terminal; tests run it on a scripted edge.
#pragma once

#include <cstdint>
#include <string>

#include "console/console_edge.h"
#include "console/console_state.h"

struct ReaderLaunch {
  uint8_t rows = 25;                               // screen rows the edge offers
  bool colourDisplay = true;                       // false: the monochrome display
  TextAttribute startAttribute = kPlainAttribute;  // attribute in force at the start
  std::string printerPath;  // the bound printer; empty: keep the stream as is
  int argc = 1;             // the command line, argv[0] first
  const char* const* argv = nullptr;
};

// Runs the reader on the bound image until it ends; returns the exit status
// (0 on every normal end, the status of any ProgramEnd raised on the way).
int RunReader(ConsoleEdge& edge, const ReaderLaunch& launch);
