// The scripted console edge: a key queue with optional delayed visibility,
// and a record of everything the reader asked of its edge.
#include "tests/support/scripted_edge.h"

#include <algorithm>

ScriptedEdge& ScriptedEdge::Type(std::string_view text) {
  for (char c : text) Key(static_cast<uint8_t>(c));
  return *this;
}

ScriptedEdge& ScriptedEdge::Key(uint8_t code, bool extended) {
  return KeyAfterPolls(code, extended, 0);
}

ScriptedEdge& ScriptedEdge::KeyAfterPolls(uint8_t code, bool extended, unsigned pollCount) {
  queue_.push_back({KeyInput(code, extended), pollCount});
  return *this;
}

ScriptedEdge& ScriptedEdge::Break() {
  return Event(InputEvent::kKeyboardBreak);
}

ScriptedEdge& ScriptedEdge::EndOfInput() {
  return Event(InputEvent::kEndOfInput);
}

ScriptedEdge& ScriptedEdge::Event(InputEvent::Kind kind) {
  queue_.push_back({EventInput(kind), 0});
  return *this;
}

ScriptedEdge& ScriptedEdge::Resize(uint8_t rows) {
  queue_.push_back({ResizeInput(rows), 0});
  return *this;
}

void ScriptedEdge::Present(Console& console) {
  ++presents;
  presentedCells = console.cells;
  presentedCursorColumn = console.cursorColumn;
  presentedCursorRow = console.cursorRow;
  presentedCursorVisible = console.cursorShape.startLine <= console.cursorShape.endLine;
  // Like the terminal presenter, the hints are used up by presenting.
  presentedScrolls.insert(presentedScrolls.end(), console.pendingScrolls.begin(),
                          console.pendingScrolls.end());
  console.pendingScrolls.clear();
}

// The first key, break or end of input in the queue decides; events that
// are not keys before it are there to be read, but are not what is asked.
bool ScriptedEdge::KeyWaiting() {
  ++polls;
  clockMilliseconds += millisecondsPerPoll;
  auto next = NextKeyboardInput();
  if (next == queue_.end()) return false;
  if (next->pollsBeforeVisible > 0) {
    --next->pollsBeforeVisible;
    return false;
  }
  return true;
}

bool ScriptedEdge::TypedAhead() {
  auto next = NextKeyboardInput();
  return typedAhead && next != queue_.end() && next->pollsBeforeVisible == 0;
}

std::deque<ScriptedEdge::ScriptedKey>::iterator ScriptedEdge::NextKeyboardInput() {
  return std::find_if(queue_.begin(), queue_.end(),
                      [](const ScriptedKey& k) { return k.event.IsKeyboardInput(); });
}

InputEvent ScriptedEdge::ReadInput() {
  if (queue_.empty()) throw KeysExhausted();
  // A read waits as long as it takes, so a delayed key arrives here at once.
  InputEvent event = queue_.front().event;
  queue_.pop_front();
  return event;
}

void ScriptedEdge::Sleep(unsigned milliseconds) {
  sleptMilliseconds += milliseconds;
  clockMilliseconds += milliseconds;
  sleeps.push_back(milliseconds);
}
