// The console's thin edge to the outside: where the cell grid is shown and
// where keys, time and the bell come from. The reader runs on a terminal edge;
// tests and fuzzers run it on a scripted one.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string_view>

#include "console/key_codes.h"
#include "console/screen_size.h"

struct Console;

// What the edge hands up: a key in the keyboard's own terms (the character
// code, or the scan code with `extended` set), the two ends of input, or an
// event that is not a key at all.
struct InputEvent {
  enum class Kind : uint8_t {
    kKey,            // a key; `key` says which
    kKeyboardBreak,  // Ctrl-Break
    kEndOfInput,     // the terminal has gone away
    kResize,         // the terminal has a new height; `rows` says which
  };
  using enum Kind;  // InputEvent::kKey, and no number stands for a kind
  Kind kind = kKey;
  KeyPress key{};    // only for kKey
  uint8_t rows = 0;  // only for kResize: 10 to 255, the most rows the reader uses

  // Keys, the break and the end of input are what the keyboard waits for;
  // the other events may come between them.
  bool IsKeyboardInput() const {
    return kind == kKey || kind == kKeyboardBreak || kind == kEndOfInput;
  }
};

inline InputEvent KeyInput(uint8_t code, bool extended) {
  return {InputEvent::kKey, {code, extended}};
}
inline InputEvent KeyInput(KeyPress key) {
  return {InputEvent::kKey, key};
}
inline InputEvent EventInput(InputEvent::Kind kind) {
  return {kind, {}};
}
inline InputEvent ResizeInput(uint8_t rows) {
  return {InputEvent::kResize, {}, rows};
}

// For an edge: queues the terminal's new height, as many of its rows as the
// grid takes, unless that is the height last handed up; a height still
// waiting in `events` is replaced, since only the newest counts.
inline void HandUpHeight(unsigned terminalRows, unsigned& handedUpRows,
                         std::deque<InputEvent>& events) {
  const unsigned rows = std::min(terminalRows, kMostScreenRows);
  if (rows == handedUpRows) return;
  handedUpRows = rows;
  std::erase_if(events, [](const InputEvent& event) { return event.kind == InputEvent::kResize; });
  events.push_back(ResizeInput(static_cast<uint8_t>(rows)));
}

class ConsoleEdge {
 public:
  virtual ~ConsoleEdge() = default;
  // Makes the user see the grid, the cursor and the blink setting as they
  // stand now. Called before every wait for a key (unless a key is typed
  // ahead, so that there is no wait) and before every pause, and at a
  // keyboard test when the last frame is a while ago.
  virtual void Present(Console& console) = 0;
  // True when a key, a keyboard break or the end of input can be read
  // without waiting (other events may come before it).
  virtual bool KeyWaiting() = 0;
  // The same question asked by the keyboard before it presents a frame for a
  // read: true when such input has already arrived (a partial key sequence
  // still waiting for its end does not count), so that the frame would be
  // overtaken by the next one at once. Not a keyboard test of a command.
  virtual bool TypedAhead() = 0;
  // Waits for the next event, without using the processor while it waits.
  virtual InputEvent ReadInput() = 0;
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
