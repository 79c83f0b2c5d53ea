// An emulated terminal screen: bytes a program sends are fed to libvterm, and
// the screen is read back cell by cell (see screen_cells.h) along with the
// cursor and whether the alternate screen is showing. What the terminal
// sends back, key presses and answers to the program's queries alike, is
// collected until the caller takes it.
#pragma once

#include <vterm.h>

#include <string>
#include <string_view>

#include "harness/screen_cells.h"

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
  // The bytes of a key press as this terminal sends it in the modes the
  // program set: Up is "\x1b[A" in the normal cursor-key mode, "\x1bOA" in
  // the application mode; the keypad's 5 "5" numeric, "\x1bOu" application.
  std::string KeyBytes(VTermKey key);

  ScreenCell Cell(int row, int column) const;  // 1-based
  std::string RowText(int row) const;          // the row as UTF-8, blanks kept
  bool RowBlank(int row) const;                // nothing but blanks, whatever their colours
  bool Contains(std::string_view text) const;  // anywhere on the screen
  ScreenSnapshot Snapshot() const;

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  int cursorRow() const;  // 1-based
  int cursorColumn() const;
  bool cursorVisible() const { return cursorVisible_; }
  int cursorShape() const { return cursorShape_; }  // 1 block, 2 underline
  bool alternateScreen() const { return alternateScreen_; }
  int mouseMode() const { return mouseMode_; }  // 0: the mouse is not reported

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
