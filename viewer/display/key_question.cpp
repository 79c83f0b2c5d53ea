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

uint8_t ReadAcceptedKey(std::initializer_list<uint8_t> accepted, bool extendedKeysAnswer) {
  for (;;) {
    const KeyPress key = ReadKeyPress();
    if (key.extended && !extendedKeysAnswer) continue;
    const uint8_t answer = UpperCaseKey(key.code);
    if (std::find(accepted.begin(), accepted.end(), answer) != accepted.end()) return answer;
  }
}

}  // namespace

uint8_t AskSingleKey(const CountedString& prompt, std::initializer_list<uint8_t> accepted,
                     const KeyQuestionLook& look) {
  MoveCursor(1, View().screenRows);
  CurrentAttribute() = look.attribute.value_or(TheViewer().promptAttribute);
  WriteAtCursor(prompt);
  MoveCursor(static_cast<uint8_t>(CursorColumn() - look.cursorBack), View().screenRows);
  ShowCursor();
  const uint8_t answer = ReadAcceptedKey(accepted, look.extendedKeysAnswer);
  HideCursor();
  return answer;
}
