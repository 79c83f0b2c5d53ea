// The keys typed into each program and what is measured of each: the same
// moves for the reader and for less, on the same text, each waited for until
// the screen shows its result and then goes quiet.
#pragma once

#include <string>
#include <vector>

enum class Viewer { kReader, kLess };

struct ComparedText {
  std::string readerPath;          // the reader with the text bound in
  std::string lessPath;            // the less program
  std::string textPath;            // the same text as a plain file, for less
  bool readerOpensOnMenu = false;  // Esc first takes the reader to the page
  std::string hitWord;             // first found near the end of the text; none: no such search
  std::string missWord;            // found nowhere in it

  // A command the reader is run under (strace, to count its system calls).
  std::vector<std::string> readerUnder;
};

struct ScriptSettings {
  int quietMs = 100;       // silence that counts as a quiet screen
  int limitMs = 15000;     // any one step, against a hang
  int idleMs = 1000;       // how long the idle processor use is watched
  std::string home;        // HOME for both programs, so no user settings apply
  bool startOnly = false;  // only start and quit: for looking into start-up
  // 0 or more: only start, leave the reader's menu, search this many times
  // for the word found nowhere (each from the top) and quit; searchMiss is
  // the last of them. -1: the whole script.
  int onlyMissedSearches = -1;
  int columns = 80;  // the terminal's width, 25 rows high
};

struct Measurement {
  double milliseconds = 0;
  double bytes = 0;
};

struct RunFigures {
  Measurement start, down, pageDown, end, home, right, burst, searchHit, searchMiss;
  double idleCpuPercent = 0;
  double peakKiB = 0;
  // From the screens this run showed: the least for each move, and for the
  // burst the least full repaint of the screen it left.
  double leastDown = 0, leastPageDown = 0, leastRight = 0, leastRepaint = 0;
};

// Downs in the burst: all typed in one write.
inline constexpr int kBurstDowns = 200;

// Starts the program on an 80 x 25 terminal, types the script and quits.
// Throws std::runtime_error naming the step whose result never showed.
RunFigures RunScript(Viewer viewer, const ComparedText& text, const ScriptSettings& settings);
