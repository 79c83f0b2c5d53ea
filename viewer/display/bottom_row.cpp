// The bottom-row interactions shared by the commands: writing at the cursor,
// centring on a row, a message that waits for Esc, and a one-line text prompt.
#include "viewer/display/bottom_row.h"

#include <algorithm>

#include "console/cursor.h"
#include "console/key_codes.h"
#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/screen_writer.h"
#include "viewer/display/colour_schemes.h"
#include "viewer/display/status_lines.h"
#include "viewer/display/viewer_state.h"

namespace {

constexpr uint8_t kPromptFieldWidth = 37;
constexpr uint8_t kLongestMessage = 80;

}  // namespace

// The sum is taken in unsigned and capped at 255 because a column is one byte: column 250 plus 10
// characters gives 255, where a plain cast of 260 would wrap to 4.
void WriteAtCursor(const CountedString& text) {
  uint8_t column = CursorColumn();
  uint8_t row = CursorRow();
  PutText(column, row, CurrentAttribute(), text);
  MoveCursor(static_cast<uint8_t>(std::min<unsigned>(column + text.length, 255)), row);
}

void ShowMessageUntilEsc(const CountedString& message) {
  CountedString line = Counted("  ");
  CountedString cut = message;
  // Only the message is cut, before the closing words are added, so a long one cannot push the
  // line past 2 + 80 + 15 = 97 characters ahead of the edge cut.
  Truncate(cut, kLongestMessage);
  AppendText(line, cut);
  AppendText(line, ".  Press Esc.  ");
  CutAtRightEdge(line, 1);
  PutText(1, View().screenRows, TheViewer().promptAttribute, line);
  for (;;) {
    KeyPress key = ReadKeyPress();
    // An extended key whose code equals Esc's does not dismiss the message.
    if (key.code == key::kEsc && !key.extended) break;
  }
  DrawStatusBars();
}

std::optional<CountedString> AskText(const CountedString& prompt, const CountedString& initial) {
  CurrentAttribute() = TheViewer().promptAttribute;
  CountedString label = Counted(" ");
  AppendText(label, prompt);
  // The edit works on a copy, so the caller's `initial` stays unchanged.
  CountedString text = initial;
  const uint8_t endKey = PromptField(1, View().screenRows, kPromptFieldWidth, label, text);
  // This clean-up comes before the Esc test so that both outcomes leave the prompt the same way.
  HideCursor();
  UseBodyAttribute();
  DrawStatusBars();
  if (endKey == key::kEsc) return std::nullopt;
  return text;
}
