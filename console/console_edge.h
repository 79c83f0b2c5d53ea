// The console's thin edge to the outside: where the cell grid is shown and
// where keys, time and the bell come from. The reader runs on a terminal edge;
// tests and fuzzers run it on a scripted one.
#pragma once

#include <cstdint>
#include <string_view>

struct Console;

// One key as the edge delivers it, already in the keyboard's own terms: the
// character code, or the scan code with `extended` set.
struct KeyEvent {
  enum Kind : uint8_t { kKey, kKeyboardBreak, kEndOfInput };
  Kind kind = kKey;
  uint8_t code = 0;
  bool extended = false;
};

class ConsoleEdge {
 public:
  virtual ~ConsoleEdge() = default;
  // Makes the user see the grid, the cursor and the blink setting as they
  // stand now. Called before every wait for a key and before every pause,
  // and at a keyboard test when the last frame is a while ago.
  virtual void Present(Console& console) = 0;
  // True when a key can be read without waiting.
  virtual bool KeyWaiting() = 0;
  // Waits for the next key, without using the processor while it waits.
  virtual KeyEvent ReadKey() = 0;
  // Waits the given number of milliseconds.
  virtual void Sleep(unsigned milliseconds) = 0;
  // A clock that only moves forward, in milliseconds from any fixed start:
  // it spaces the frames a long command presents while it tests for keys.
  virtual uint64_t Milliseconds() = 0;
  // Rings the console bell.
  virtual void Bell() = 0;
  // Text that must still stand on the user's own screen after the program
  // has ended and the terminal is given back (a start-up message, "^C").
  virtual void Farewell(std::string_view text) = 0;
};
