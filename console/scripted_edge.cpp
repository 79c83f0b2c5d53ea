// The scripted console edge: a key queue with optional delayed visibility,
// and a record of everything the reader asked of its edge.
#include "console/scripted_edge.h"

ScriptedEdge& ScriptedEdge::Type(std::string_view text) {
  for (char c : text) Key(static_cast<uint8_t>(c));
  return *this;
}

ScriptedEdge& ScriptedEdge::Key(uint8_t code, bool extended) {
  return KeyAfterPolls(code, extended, 0);
}

ScriptedEdge& ScriptedEdge::KeyAfterPolls(uint8_t code, bool extended, unsigned pollCount) {
  queue_.push_back({KeyEvent{KeyEvent::kKey, code, extended}, pollCount});
  return *this;
}

ScriptedEdge& ScriptedEdge::Break() {
  queue_.push_back({KeyEvent{KeyEvent::kKeyboardBreak, 0, false}, 0});
  return *this;
}

ScriptedEdge& ScriptedEdge::EndOfInput() {
  queue_.push_back({KeyEvent{KeyEvent::kEndOfInput, 0, false}, 0});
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

bool ScriptedEdge::KeyWaiting() {
  ++polls;
  clockMilliseconds += millisecondsPerPoll;
  if (queue_.empty()) return false;
  ScriptedKey& next = queue_.front();
  if (next.pollsBeforeVisible > 0) {
    --next.pollsBeforeVisible;
    return false;
  }
  return true;
}

KeyEvent ScriptedEdge::ReadKey() {
  if (queue_.empty()) throw KeysExhausted();
  // A read waits as long as it takes, so a delayed key arrives here at once.
  KeyEvent event = queue_.front().event;
  queue_.pop_front();
  return event;
}

void ScriptedEdge::Sleep(unsigned milliseconds) {
  sleptMilliseconds += milliseconds;
  clockMilliseconds += milliseconds;
  sleeps.push_back(milliseconds);
}
