// The reader run headless for tests, on the same resets as start-up: a test
// manuscript is bound, the console starts on the test's edge, and either the
// whole entry sequence runs on the keys queued there (RunSession), or
// start-up's resets run and the test drives a command itself
// (StartHeadlessReader, StartOnFirstPage). Nothing is set up by hand, so a
// test cannot forget a value that start-up sets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/console_state.h"
#include "tests/support/scripted_edge.h"
#include "tests/support/test_image.h"

struct ReaderOptions {
  uint8_t rows = 25;
  bool colourDisplay = true;
  TextAttribute startAttribute = kPlainAttribute;
  std::vector<std::string> arguments;  // after the program name
};

// The default options on a screen of `rows` rows.
inline ReaderOptions WithRows(uint8_t rows) {
  ReaderOptions options;
  options.rows = rows;
  return options;
}

struct SessionResult {
  bool ended = false;  // the reader ended (rather than running out of keys)
  int status = -1;     // its exit status when it ended
};

// Binds `manuscript` and runs the whole reader with the keys already queued
// on `edge`, until the reader ends or the script runs out of keys. The grid,
// the view and the other program-wide state are then left for the test.
SessionResult RunSession(ScriptedEdge& edge, const TestManuscript& manuscript,
                         const ReaderOptions& options = {});

// The same on the image already bound and on any edge whose keys come from
// a scripted one (a checking edge around it, say).
SessionResult RunBoundReader(ConsoleEdge& edge, const ReaderOptions& options = {});

// The console reset on `edge`, `manuscript` bound, and ResetReader: the
// reader as start-up leaves it just before the first screen (a blank screen,
// the cursor hidden, every value at its start-up value).
void StartHeadlessReader(ConsoleEdge& edge, const TestManuscript& manuscript,
                         const ReaderOptions& options = {});

// StartHeadlessReader, then the status bars and the page at line 1: the
// reader as the main loop finds it when no section menu comes first.
void StartOnFirstPage(ConsoleEdge& edge, const TestManuscript& manuscript,
                      const ReaderOptions& options = {});
