// An emulated terminal screen for tests: bytes a program sends are fed to
// libvterm, and the screen is read back cell by cell (character as Unicode,
// colours as terminal colour numbers, bold, underline, blink, reverse) along
// with the cursor and whether the alternate screen is showing.
#pragma once

#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

// A colour that the program never set: the terminal's own.
inline constexpr int kTerminalDefaultColour = -1;
// A colour given as red, green and blue: its value is in the cell's rgb fields.
inline constexpr int kDirectColour = 1000;

struct ScreenCell {
  char32_t character = U' ';
  int foreground = kTerminalDefaultColour;  // 0..255, or the default
  int background = kTerminalDefaultColour;
  int foregroundRgb = -1;  // 0xRRGGBB for a direct colour, else -1
  int backgroundRgb = -1;
  bool bold = false, underline = false, blink = false, reverse = false;
};

class VtermScreen {
 public:
  VtermScreen(int rows, int columns);
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  void Feed(std::string_view bytes);
  // A new size, as when the user drags the terminal's window.
  void Resize(int rows, int columns);
  // Answers the emulator owes the program (device attributes, reports).
  std::string TakeReplies();

  ScreenCell Cell(int row, int column) const;  // 1-based
  std::string RowText(int row) const;          // the row as UTF-8, blanks kept
  bool Contains(std::string_view text) const;  // anywhere on the screen

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  int cursorRow() const;  // 1-based
  int cursorColumn() const;
  bool cursorVisible() const { return cursorVisible_; }
  int cursorShape() const { return cursorShape_; }  // 1 block, 2 underline
  bool alternateScreen() const { return alternateScreen_; }
  int mouseMode() const { return mouseMode_; }  // 0: the mouse is not reported

  // What the terminal sends for a key in the modes it is in now: Up tells
  // the cursor-key mode ("\x1b[A" normal, "\x1bOA" application), the
  // keypad's 5 the keypad mode ("5" numeric, "\x1bOu" application).
  enum class ProbeKey { kUp, kKeypadFive };
  std::string KeySends(ProbeKey key);

  // Called by the emulator.
  void NoteProperty(int property, int value);
  void NoteReply(std::string_view bytes) { replies_ += bytes; }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
  int rows_, columns_;
  std::string replies_;
  bool cursorVisible_ = true;
  int cursorShape_ = 1;
  bool alternateScreen_ = false;
  int mouseMode_ = 0;
};

// UTF-8 bytes of one character.
std::string ToUtf8(char32_t c);
