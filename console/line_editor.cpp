// The one-line editor: an edit buffer shown in a field of `width` cells on one
// row, with the cursor on the character at the edit position. The first
// printable key replaces the initial text; Esc puts it back. Insert mode is
// program-wide, so the user's choice lasts from one field to the next.
#include "console/line_editor.h"

#include <algorithm>

#include "console/console_output.h"
#include "console/console_state.h"
#include "console/cursor.h"
#include "console/key_codes.h"
#include "console/keyboard.h"
#include "console/screen_writer.h"

namespace {

constexpr TextAttribute kColourFieldAttribute = 0x1F;      // white on blue
constexpr TextAttribute kMonochromeFieldAttribute = 0x70;  // black on light grey

// One edit: the field, the buffer and the 1-based position of the character
// under the cursor (length + 1 when the cursor stands behind the text).
struct Edit {
  uint8_t startColumn;
  uint8_t row;
  uint8_t width;
  CountedString initial;
  CountedString buffer;
  unsigned position;
  bool firstKey;
};

bool IsTypable(const KeyPress& key) {
  return !key.extended && key.code >= 32 && key.code <= 125;
}

bool EndsEdit(const KeyPress& key) {
  if (key.extended) return key.code == key::kUp || key.code == key::kDown;
  return key.code == key::kEnter || key.code == key::kEsc;
}

void WriteBlanks(int count) {
  for (int i = 0; i < count; ++i) WriteChar(' ');
}

void MoveTo(const Edit& edit, unsigned offset) {
  MoveCursor(static_cast<uint8_t>(std::min(edit.startColumn + offset, 255u)), edit.row);
}

void PlaceAtPosition(const Edit& edit) {
  MoveTo(edit, edit.position - 1);
}

// Shows the buffer from the field's first cell, with `trailingBlanks` after it.
void RewriteBuffer(const Edit& edit, int trailingBlanks) {
  MoveTo(edit, 0);
  WriteText(edit.buffer);
  WriteBlanks(trailingBlanks);
}

void DeleteAt(CountedString& text, unsigned position) {
  std::copy(text.chars.begin() + position, text.chars.begin() + text.length,
            text.chars.begin() + position - 1);
  --text.length;
}

void InsertAt(CountedString& text, unsigned position, uint8_t character) {
  std::copy_backward(text.chars.begin() + position - 1, text.chars.begin() + text.length,
                     text.chars.begin() + text.length + 1);
  text.chars[position - 1] = character;
  ++text.length;
}

void ClearForFirstKey(Edit& edit) {
  edit.buffer.length = 0;
  edit.position = 1;
  MoveTo(edit, 0);
  WriteBlanks(edit.width);
}

void Overwrite(Edit& edit, uint8_t character) {
  edit.buffer.chars[edit.position - 1] = character;
  if (edit.position == edit.buffer.length + 1u) ++edit.buffer.length;
  PlaceAtPosition(edit);
  WriteChar(character);
  // On the last cell the cursor stays put, so more keys replace it again.
  if (edit.position < edit.width) ++edit.position;
}

void Insert(Edit& edit, uint8_t character) {
  if (edit.buffer.length >= edit.width) return;  // full: the key is ignored
  InsertAt(edit.buffer, edit.position, character);
  RewriteBuffer(edit, 0);
  if (edit.position < edit.width) ++edit.position;
}

void TypeCharacter(Edit& edit, uint8_t character) {
  if (edit.position > edit.width) return;
  if (TheConsole().insertMode) {
    Insert(edit, character);
  } else {
    Overwrite(edit, character);
  }
}

void DeleteUnderCursor(Edit& edit) {
  if (edit.position > edit.buffer.length) return;
  DeleteAt(edit.buffer, edit.position);
  RewriteBuffer(edit, 1);  // the blank wipes the cell freed at the end
}

void DeleteLeftOfCursor(Edit& edit) {
  if (edit.position <= 1) return;
  --edit.position;
  DeleteAt(edit.buffer, edit.position);
  RewriteBuffer(edit, 1);
}

void GoToEnd(Edit& edit) {
  if (edit.buffer.length < edit.width) {
    edit.position = edit.buffer.length + 1u;
  } else {
    edit.position = edit.buffer.length;  // a full field: onto the last character
  }
}

void RestoreInitial(Edit& edit) {
  edit.buffer = edit.initial;
  CountedString shown = edit.initial;
  Truncate(shown, edit.width);
  MoveTo(edit, 0);
  WriteText(shown);
  WriteBlanks(edit.width - shown.length);
}

void HandleExtendedKey(Edit& edit, uint8_t code) {
  switch (code) {
    case key::kDel:
      DeleteUnderCursor(edit);
      break;
    case key::kIns:
      TheConsole().insertMode = !TheConsole().insertMode;
      break;
    case key::kLeft:
      if (edit.position > 1) --edit.position;
      break;
    case key::kRight:
      if (edit.position < edit.width && edit.position < edit.buffer.length + 1u) ++edit.position;
      break;
    case key::kHome:
      edit.position = 1;
      break;
    case key::kEnd:
      GoToEnd(edit);
      break;
  }
}

void HandleKey(Edit& edit, const KeyPress& key) {
  if (edit.firstKey && IsTypable(key)) ClearForFirstKey(edit);
  edit.firstKey = false;
  if (IsTypable(key)) {
    TypeCharacter(edit, key.code);
  } else if (key.extended) {
    HandleExtendedKey(edit, key.code);
  } else if (key.code == key::kBackspace) {
    DeleteLeftOfCursor(edit);
  } else if (key.code == key::kEsc) {
    RestoreInitial(edit);
    return;  // the cursor stays behind the restored text
  }
  if (!EndsEdit(key)) PlaceAtPosition(edit);
}

TextAttribute FieldAttribute() {
  return TheConsole().monochromeDisplay ? kMonochromeFieldAttribute : kColourFieldAttribute;
}

}  // namespace

// A text longer than the field is cut to the field for editing; Esc still
// gives the caller's text back whole.
EditResult EditField(uint8_t startColumn, uint8_t row, uint8_t width,
                     const CountedString& initial) {
  Edit edit{startColumn, row, std::max<uint8_t>(width, 1), initial, initial, 0, true};
  Truncate(edit.buffer, edit.width);
  MoveTo(edit, 0);
  WriteText(edit.buffer);
  if (TheConsole().monochromeDisplay) {
    SetCursorShape(12, 13);
  } else {
    SetCursorShape(6, 7);
  }
  edit.position = edit.buffer.length + 1u;
  KeyPress key;
  do {
    key = ReadKeyPress();
    HandleKey(edit, key);
  } while (!EndsEdit(key));
  return {edit.buffer, key.code};
}

uint8_t PromptField(uint8_t column, uint8_t row, uint8_t width, const CountedString& label,
                    CountedString& text) {
  MoveCursor(column, row);
  TextAttribute callerAttribute = CurrentAttribute();
  SetForeground(colour::kWhite);
  WriteText(label);
  CurrentAttribute() = FieldAttribute();
  WriteBlanks(width);
  uint8_t fieldColumn = static_cast<uint8_t>(std::min(column + label.length, 255));
  EditResult result = EditField(fieldColumn, row, width, text);
  text = result.text;
  CurrentAttribute() = callerAttribute;
  MoveCursor(column, row);
  WriteText(label);
  WriteText(text);
  WriteBlanks(width - text.length);
  return result.endKey;
}
