// libvterm behind the emulated terminal. Everything the terminal would send
// back (key presses and answers to queries alike) arrives through libvterm's
// output callback and is collected until the caller takes it.
#include "bench/compare/emulated_terminal.h"

#include <vterm.h>

#include <utility>

#include "common/utf8.h"

namespace {

// Keeps one libvterm instance as the terminal: Feed hands it a program's output, Snapshot copies
// its grid into cells, and KeyBytes and TextBytes have it encode typing. All it sends back passes
// through CollectOutput into the one string toProgram_, where replies wait for TakeReplies. Feed a
// program's output before asking for key bytes, as it can change the modes that decide them.
int ColourNumber(const VTermColor& colour, bool foreground) {
  // Tested first because libvterm marks a default colour with a flag on top of an ordinary indexed
  // or direct value, which the later tests would accept.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  // A direct colour: folded into one number that stays distinct per colour.
  return 1000 + (colour.rgb.red << 16 | colour.rgb.green << 8 | colour.rgb.blue);
}

void CollectOutput(const char* bytes, size_t length, void* self) {
  static_cast<EmulatedTerminal*>(self)->NoteOutput({bytes, length});
}

VTermKey VtermKeyOf(TypedKey key) {
  switch (key) {
    case TypedKey::kDown:
      return VTERM_KEY_DOWN;
    case TypedKey::kPageDown:
      return VTERM_KEY_PAGEDOWN;
    case TypedKey::kEnd:
      return VTERM_KEY_END;
    case TypedKey::kHome:
      return VTERM_KEY_HOME;
    case TypedKey::kRight:
      return VTERM_KEY_RIGHT;
    case TypedKey::kLeft:
      return VTERM_KEY_LEFT;
    case TypedKey::kEnter:
      return VTERM_KEY_ENTER;
    case TypedKey::kEscape:
      return VTERM_KEY_ESCAPE;
  }
  return VTERM_KEY_NONE;
}

}  // namespace

std::string Utf8Of(char32_t c) {
  return EncodeUtf8(c);
}

std::string ScreenSnapshot::RowText(int row) const {
  std::string text;
  for (int column = 1; column <= columns; ++column) text += Utf8Of(At(row, column).character);
  size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// Looks at one row at a time with its trailing blanks dropped, so text that wraps onto the next
// row, or that ends in blanks at a row's end, is not found.
bool ScreenSnapshot::Contains(std::string_view text) const {
  for (int row = 1; row <= rows; ++row)
    if (RowText(row).find(text) != std::string::npos) return true;
  return false;
}

EmulatedTerminal::EmulatedTerminal(int rows, int columns) : rows_(rows), columns_(columns) {
  vt_ = vterm_new(rows, columns);
  vterm_set_utf8(vt_, 1);
  // libvterm keeps this pointer for the callback, so the object must stay at its address; the
  // deleted copy operations see to that.
  vterm_output_set_callback(vt_, CollectOutput, this);
  screen_ = vterm_obtain_screen(vt_);
  // Without this libvterm ignores a program's switch to the alternate screen.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

EmulatedTerminal::~EmulatedTerminal() {
  // Frees the screen as well, which belongs to the VTerm.
  vterm_free(vt_);
}

void EmulatedTerminal::Feed(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

std::string EmulatedTerminal::KeyBytes(TypedKey key) {
  // Replies still waiting are set aside so that the callback collects the key's bytes alone; the
  // return hands those over and puts the replies back in one exchange.
  std::string before = std::exchange(toProgram_, {});
  vterm_keyboard_key(vt_, VtermKeyOf(key), VTERM_MOD_NONE);
  return std::exchange(toProgram_, std::move(before));
}

std::string EmulatedTerminal::TextBytes(std::string_view text) {
  std::string before = std::exchange(toProgram_, {});
  // Each byte is passed as a character of its own, so the text has to be ASCII.
  for (unsigned char c : text) vterm_keyboard_unichar(vt_, c, VTERM_MOD_NONE);
  return std::exchange(toProgram_, std::move(before));
}

std::string EmulatedTerminal::TakeReplies() {
  return std::exchange(toProgram_, {});
}

ScreenSnapshot EmulatedTerminal::Snapshot() const {
  ScreenSnapshot snapshot;
  snapshot.rows = rows_;
  snapshot.columns = columns_;
  snapshot.cells.reserve(static_cast<size_t>(rows_ * columns_));
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      VTermScreenCell cell{};
      // libvterm counts rows and columns from 0, while At counts from 1; filling row by row puts
      // position (0, 0) where At(1, 1) looks.
      vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
      TerminalCell out;
      // A cell never written holds 0, which becomes a blank so that it compares equal to a written
      // space. Only the first code point is kept, without combining marks.
      out.character = cell.chars[0] ? cell.chars[0] : U' ';
      out.foreground = ColourNumber(cell.fg, true);
      out.background = ColourNumber(cell.bg, false);
      out.flags = static_cast<uint8_t>(
          (cell.attrs.bold ? kCellBold : 0) | (cell.attrs.underline ? kCellUnderline : 0) |
          (cell.attrs.blink ? kCellBlink : 0) | (cell.attrs.reverse ? kCellReverse : 0) |
          (cell.attrs.italic ? kCellItalic : 0));
      snapshot.cells.push_back(out);
    }
  }
  return snapshot;
}
