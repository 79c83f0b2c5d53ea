// Single-key questions: the prompt stays on the bottom row until an accepted
// key arrives; every other key is ignored without a sound.
#include "viewer/display/key_question.h"

#include <algorithm>

#include "console/cursor.h"
#include "console/keyboard.h"
#include "viewer/display/bottom_row.h"
#include "viewer/display/colour_schemes.h"
#include "viewer/display/viewer_state.h"

namespace {

uint8_t FoldToUpper(uint8_t code) {
  return (code >= 'a' && code <= 'z') ? static_cast<uint8_t>(code - 32) : code;
}

uint8_t ReadAcceptedKey(std::initializer_list<uint8_t> accepted) {
  for (;;) {
    const KeyPress key = ReadKeyPress();
    if (key.extended) continue;
    const uint8_t answer = FoldToUpper(key.code);
    if (std::find(accepted.begin(), accepted.end(), answer) != accepted.end()) return answer;
  }
}

}  // namespace

uint8_t AskSingleKey(const CountedString& prompt, std::initializer_list<uint8_t> accepted) {
  CurrentAttribute() = TheViewer().promptAttribute;
  MoveCursor(1, View().screenRows);
  WriteAtCursor(prompt);
  MoveCursor(static_cast<uint8_t>(CursorColumn() - 2), View().screenRows);
  ShowCursor();
  const uint8_t answer = ReadAcceptedKey(accepted);
  HideCursor();
  return answer;
}
