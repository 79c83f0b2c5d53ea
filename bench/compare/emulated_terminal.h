// The terminal the compared programs run on: libvterm at a fixed size, fed
// with everything a program writes, read back as a grid of cells, and typing
// keys as this terminal sends them in its current modes (so a program that
// asks for application cursor keys gets them, as from a real xterm).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

enum class TypedKey { kDown, kPageDown, kEnd, kHome, kRight, kLeft, kEnter, kEscape };

// One cell as the terminal shows it; colours are terminal colour numbers,
// -1 for the terminal's own.
struct TerminalCell {
  char32_t character = U' ';
  int foreground = -1;
  int background = -1;
  uint8_t flags = 0;  // kCellBold | kCellUnderline | ...
  bool operator==(const TerminalCell&) const = default;
};

inline constexpr uint8_t kCellBold = 1, kCellUnderline = 2, kCellBlink = 4, kCellReverse = 8,
                         kCellItalic = 16;

struct ScreenSnapshot {
  int rows = 0;
  int columns = 0;
  std::vector<TerminalCell> cells;  // row by row

  const TerminalCell& At(int row, int column) const {  // 1-based
    return cells[static_cast<size_t>((row - 1) * columns + (column - 1))];
  }
  std::string RowText(int row) const;  // UTF-8, trailing blanks dropped
  bool Contains(std::string_view text) const;
  bool RowBlank(int row) const { return RowText(row).empty(); }
};

class EmulatedTerminal {
 public:
  EmulatedTerminal(int rows, int columns);
  ~EmulatedTerminal();
  EmulatedTerminal(const EmulatedTerminal&) = delete;
  EmulatedTerminal& operator=(const EmulatedTerminal&) = delete;

  void Feed(std::string_view bytes);
  // The bytes of a key press or of typed text, as the terminal would send them.
  std::string KeyBytes(TypedKey key);
  std::string TextBytes(std::string_view text);
  // Answers the terminal owes the program (device attribute queries and the like).
  std::string TakeReplies();

  ScreenSnapshot Snapshot() const;

  void NoteOutput(std::string_view bytes) { toProgram_ += bytes; }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
  int rows_, columns_;
  std::string toProgram_;
};

std::string Utf8Of(char32_t c);
