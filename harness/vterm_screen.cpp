// libvterm wrapped for reading a screen back and for typing on it.
#include "harness/vterm_screen.h"

#include <utility>

#include "common/utf8.h"

namespace {

// The default flags are tested first because libvterm keeps them beside the colour's type: a
// default colour is also indexed or RGB, and would otherwise come back as a palette number or
// kDirectColour.
int ColourNumber(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return kTerminalDefaultColour;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return kDirectColour;
}

// Red 1, green 2, blue 3 pack into 0x010203; -1 lies outside the packed range, so it cannot be
// mistaken for a colour.
int RgbOf(const VTermColor& colour) {
  if (!VTERM_COLOR_IS_RGB(&colour)) return -1;
  return colour.rgb.red << 16 | colour.rgb.green << 8 | colour.rgb.blue;
}

int SetProperty(VTermProp prop, VTermValue* value, void* self) {
  // VTermValue is a union, so the property decides which member may be read.
  const bool numeric = prop == VTERM_PROP_CURSORSHAPE || prop == VTERM_PROP_MOUSE;
  int number = numeric ? value->number : value->boolean;
  static_cast<VtermScreen*>(self)->NoteProperty(prop, number);
  return 1;
}

void Reply(const char* bytes, size_t length, void* self) {
  static_cast<VtermScreen*>(self)->NoteReply({bytes, length});
}

// The initialisers are positional: SetProperty has to stay fourth, the place of settermprop.
// libvterm keeps the pointer, so the table must outlive every screen.
const VTermScreenCallbacks kCallbacks = {nullptr, nullptr, nullptr, SetProperty,
                                         nullptr, nullptr, nullptr, nullptr};

}  // namespace

VtermScreen::VtermScreen(int rows, int columns) : rows_(rows), columns_(columns) {
  vt_ = vterm_new(rows, columns);
  vterm_set_utf8(vt_, 1);
  // libvterm holds on to this pointer, so the object must stay at one address for its whole life.
  vterm_output_set_callback(vt_, Reply, this);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  // Without this libvterm has no second buffer and refuses a program's switch to the alternate
  // screen.
  vterm_screen_enable_altscreen(screen_, 1);
  // The reset follows the callbacks so that the properties it sets reach NoteProperty.
  vterm_screen_reset(screen_, 1);
}

VtermScreen::~VtermScreen() {
  // This frees the screen layer too; screen_ is not owned separately.
  vterm_free(vt_);
}

void VtermScreen::Feed(std::string_view bytes) {
  // Answers to queries in these bytes land in replies_ during this call. A sequence split between
  // two calls is continued, as libvterm keeps its parser state.
  vterm_input_write(vt_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

void VtermScreen::Resize(int rows, int columns) {
  vterm_set_size(vt_, rows, columns);
  vterm_screen_flush_damage(screen_);
  // These bound the loops of RowText, Contains and Snapshot, so they must follow the emulator's
  // size.
  rows_ = rows;
  columns_ = columns;
}

std::string VtermScreen::TakeReplies() {
  return std::exchange(replies_, {});
}

// The key's bytes arrive through the output callback, kept apart from any
// answers still owed.
std::string VtermScreen::KeyBytes(VTermKey key) {
  // With replies_ emptied first, all it holds after the press belongs to the key. If "\x1b[0n" was
  // owed and Up is pressed, "\x1b[A" is returned and "\x1b[0n" is put back.
  std::string owed = std::exchange(replies_, {});
  vterm_keyboard_key(vt_, key, VTERM_MOD_NONE);
  return std::exchange(replies_, std::move(owed));
}

void VtermScreen::NoteProperty(int property, int value) {
  if (property == VTERM_PROP_CURSORVISIBLE) cursorVisible_ = value;
  if (property == VTERM_PROP_CURSORSHAPE) cursorShape_ = value;
  if (property == VTERM_PROP_ALTSCREEN) alternateScreen_ = value;
  if (property == VTERM_PROP_MOUSE) mouseMode_ = value;
}

ScreenCell VtermScreen::Cell(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  ScreenCell out;
  // A cell never written holds 0 and reads as a space, so RowBlank cannot tell it from a typed
  // one. Combining characters after the first code point are dropped.
  out.character = cell.chars[0] ? cell.chars[0] : U' ';
  out.foreground = ColourNumber(cell.fg, true);
  out.background = ColourNumber(cell.bg, false);
  if (out.foreground == kDirectColour) out.foregroundRgb = RgbOf(cell.fg);
  if (out.background == kDirectColour) out.backgroundRgb = RgbOf(cell.bg);
  out.bold = cell.attrs.bold;
  // The field holds a style, not a flag; single, double and curly all count as underlined.
  out.underline = cell.attrs.underline != 0;
  out.blink = cell.attrs.blink;
  out.reverse = cell.attrs.reverse;
  out.italic = cell.attrs.italic;
  return out;
}

std::string VtermScreen::RowText(int row) const {
  std::string text;
  for (int column = 1; column <= columns_; ++column)
    text += EncodeUtf8(Cell(row, column).character);
  return text;
}

bool VtermScreen::RowBlank(int row) const {
  for (int column = 1; column <= columns_; ++column)
    if (Cell(row, column).character != U' ') return false;
  return true;
}

// Rows are searched one at a time, so text that wraps onto the next row is not found.
bool VtermScreen::Contains(std::string_view text) const {
  for (int row = 1; row <= rows_; ++row)
    if (RowText(row).find(text) != std::string::npos) return true;
  return false;
}

ScreenSnapshot VtermScreen::Snapshot() const {
  ScreenSnapshot snapshot{rows_, columns_, {}};
  snapshot.cells.reserve(static_cast<size_t>(rows_ * columns_));
  // Row by row: with 80 columns, row 2 column 1 is cells[80].
  for (int row = 1; row <= rows_; ++row)
    for (int column = 1; column <= columns_; ++column) snapshot.cells.push_back(Cell(row, column));
  return snapshot;
}

int VtermScreen::cursorRow() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

int VtermScreen::cursorColumn() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}
