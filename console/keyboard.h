// The keyboard service: keys with their extended flag, waiting without busy
// polling (the edge blocks), the keyboard break, pauses, and upper-casing.
#pragma once

#include <cstdint>

#include "common/counted_string.h"
#include "console/console_edge.h"
#include "console/key_codes.h"

// Waits for a key (the grid is presented first, unless the key is already
// typed ahead and there is no wait). A keyboard break writes "^C" and a line end
// at the cursor and ends the program with status 255. A new terminal height
// that comes meanwhile is noted (screen_size.h) and the wait goes on: the
// screen waiting here keeps its grid.
KeyPress ReadKeyPress();
// The same wait for a screen that lays itself out again for a new terminal
// height: it ends on a key (kKey, as ReadKeyPress gives it) or on a new
// height (kResize, already noted).
InputEvent ReadKeyOrResize();
// True when a key can be read without waiting; reads nothing. The grid is
// presented first.
bool KeyWaiting();
// The same test for a command that tests the keyboard often (the search, at
// every 80th line): the grid is presented only when the last frame was
// presented 50 ms ago or more, so that the command's progress shows on a
// long run and costs no time on a short one.
bool KeyWaitingAtFrameRate();
// Waits the given milliseconds (the grid is presented first).
void Pause(unsigned milliseconds);
// Rings the console bell.
void Bell();

CountedString UpperCaseString(const CountedString& text);
// One character as UpperCaseString folds it: a to z as A to Z, all else as is.
constexpr uint8_t UpperCaseKey(uint8_t code) {
  return (code >= 'a' && code <= 'z') ? static_cast<uint8_t>(code - 'a' + 'A') : code;
}

// Insert mode on, and the display learnt: the monochrome one (video mode 7)
// picks the line editor's cursor and field colours.
void StartKeyboardService();
