// A console edge driven by a script, for headless tests and fuzzers: keys come
// from a queue, and every present, pause, bell and farewell is recorded so
// that a test can assert on what the reader did at its edge.
#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_edge.h"
#include "console/console_state.h"
#include "console/key_codes.h"

// Thrown by ScriptedEdge::ReadInput when the script has no key left, so that a
// test driving a key loop ends cleanly at the end of its script.
struct KeysExhausted : std::runtime_error {
  KeysExhausted() : std::runtime_error("the scripted keys are exhausted") {}
};

class ScriptedEdge : public ConsoleEdge {
 public:
  // Queues each byte of the text as a plain key.
  ScriptedEdge& Type(std::string_view text);
  // Queues one key: a character code, or a scan code with `extended` set
  // (the names are in console/key_codes.h).
  ScriptedEdge& Key(uint8_t code, bool extended = false);
  // Queues one key that KeyWaiting reports only after `polls` unanswered
  // polls once it is first in the queue: a key typed during a long command.
  ScriptedEdge& KeyAfterPolls(uint8_t code, bool extended, unsigned polls);
  // Queues a keyboard break (Ctrl-Break).
  ScriptedEdge& Break();
  // Queues the end of input (the terminal has gone away).
  ScriptedEdge& EndOfInput();
  // Queues an event that is not a key.
  ScriptedEdge& Event(InputEvent::Kind kind);
  // Queues a new terminal height, as the terminal edge hands it up.
  ScriptedEdge& Resize(uint8_t rows);

  // Events not yet read.
  size_t KeysLeft() const { return queue_.size(); }

  void Present(Console& console) override;
  bool KeyWaiting() override;
  // With `typedAhead` set, the queued keys count as typed in one burst;
  // otherwise each key is typed only once the reader waits for it, after
  // the frame the wait presents. Counts no poll.
  bool TypedAhead() override;
  InputEvent ReadInput() override;
  void Sleep(unsigned milliseconds) override;
  uint64_t Milliseconds() override { return clockMilliseconds; }
  void Bell() override { ++bells; }
  void Farewell(std::string_view text) override { farewell += text; }

  // What the edge has seen, for tests to assert.
  unsigned presents = 0;
  std::vector<uint8_t> presentedCells;  // the grid as it stood at the last present
  uint8_t presentedCursorColumn = 0;    // cursor at the last present
  uint8_t presentedCursorRow = 0;
  bool presentedCursorVisible = false;
  std::vector<ScrollHint> presentedScrolls;  // every hint taken, in order
  unsigned polls = 0;                        // KeyWaiting calls
  unsigned sleptMilliseconds = 0;            // total of all sleeps
  std::vector<unsigned> sleeps;              // each sleep, in order
  unsigned bells = 0;
  std::string farewell;  // all farewell text, concatenated

  // The clock: it stands still unless the test sets it. Every sleep moves it
  // on, and so does every KeyWaiting, by `millisecondsPerPoll`: the time a
  // long command took since its last keyboard test.
  uint64_t clockMilliseconds = 0;
  unsigned millisecondsPerPoll = 0;

  bool typedAhead = false;

 private:
  struct ScriptedKey {
    InputEvent event;
    unsigned pollsBeforeVisible = 0;
  };
  // The first key, break or end of input in the queue, if any.
  std::deque<ScriptedKey>::iterator NextKeyboardInput();

  std::deque<ScriptedKey> queue_;
};
