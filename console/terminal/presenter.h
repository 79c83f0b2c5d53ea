// The presenter: the one piece that writes escape sequences. It remembers
// what the terminal shows (a shadow of the screen, with the pen and the cursor
// the terminal is in) and turns each new state of the console into the
// fewest bytes it can: the console's scroll hints as terminal scrolls, then
// only the cells that differ, then the cursor.
//
// The 80 columns stand centred on a wider terminal, the margins left in the
// terminal's own colours. The screen is as high as the terminal, up to 255
// rows; rows below that stay blank. A grid of another height (one a command
// keeps while the terminal changes size) is fitted in: its last row, where
// the bottom line and the questions stand, on the screen's last row, its top
// rows from the top, and what lies between cut away or left blank. A
// terminal below 80 by 10 shows a notice of its size instead.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console_state.h"
#include "console/glyph_table.h"
#include "console/terminal/cell_pen.h"
#include "console/terminal/terminal_capabilities.h"

struct PresenterSettings {
  TerminalCapabilities capabilities;
  bool utf8 = true;               // glyphs as UTF-8; else ASCII and line drawing
  unsigned terminalRows = 25;     // the scroll region is reset to all of them
  unsigned terminalColumns = 80;  // the 80 columns stand centred in them
  ColourDepth depth = ColourDepth::kSixteen;
};

class Presenter {
 public:
  explicit Presenter(PresenterSettings settings);

  // The bytes that bring the terminal from what it shows to the console's
  // grid, cursor and blink setting; clears the console's scroll hints. The
  // first frame, and the first after Invalidate, clears and repaints all.
  std::string Frame(Console& console);

  // The terminal's contents are no longer known (resumed after a suspend,
  // redrawn on request): the next frame repaints everything.
  void Invalidate() { known_ = false; }

  // True once a frame has set the cursor's shape, which is then the user's
  // own no more.
  bool ChangedCursorStyle() const { return cursorStyleChanged_; }
  // The terminal has a new size: the next frame repaints everything for it.
  void SetTerminalSize(unsigned columns, unsigned rows);

 private:
  struct ShadowCell {
    uint8_t character = 0;
    Pen pen;
    bool known = false;
    bool operator==(const ShadowCell&) const = default;
  };
  enum class Tristate : uint8_t { kUnknown, kOff, kOn };

  void StartOver();
  void ShowSizeNotice();
  int GridRowOf(unsigned screenRow, unsigned gridRows) const;
  int ScreenRowOf(unsigned gridRow, unsigned gridRows) const;
  bool HasMargins() const;
  void ApplyScrollHints(const Console& console);
  void ScrollRegion(const ScrollHint& hint, unsigned count);
  void ShiftShadow(const ScrollHint& hint, unsigned count);
  void DrawChangedCells(const Console& console);
  void DrawCell(unsigned row, unsigned column, const ShadowCell& wanted);
  unsigned TrailingBlanksStart(const uint8_t* gridCells) const;
  bool ErasesWith(const Pen& pen) const;
  void ClearRestOfRow(unsigned row, unsigned column, const ShadowCell& blank);
  void MoveTo(unsigned row, unsigned column);
  bool CanRedrawUpTo(unsigned row, unsigned column) const;
  void UsePen(const Pen& pen);
  std::string ColourSequence(bool foreground, uint8_t colour) const;
  void UseLineDrawing(bool on);
  void PlaceCursor(const Console& console);
  void PrepareLooks(const Console& console);
  const uint8_t* GridCellsFor(const Console& console, unsigned row) const;
  // What a terminal row showing `gridCells` (null: a blank row, in the
  // terminal's own colours) should show at `column`; looked at for every
  // cell of every frame.
  ShadowCell WantedCell(const uint8_t* gridCells, unsigned column) const {
    if (!gridCells) return {' ', Pen{}, true};
    const uint8_t* cell = gridCells + column * 2;
    const CellLook& look = looks_[cell[1]];
    return {look.visible ? cell[0] : uint8_t{' '}, look.pen, true};
  }
  ShadowCell& Shadow(unsigned row, unsigned column) {
    return shadow_[row * kScreenColumns + column];
  }
  const ShadowCell& Shadow(unsigned row, unsigned column) const {
    return shadow_[row * kScreenColumns + column];
  }

  PresenterSettings settings_;
  GlyphTable glyphs_;
  std::vector<ShadowCell> shadow_;
  // The look of every attribute in the frame's colour mode, worked out once
  // per mode rather than once per cell.
  std::array<CellLook, 256> looks_{};
  PenMode looksMode_;
  bool looksKnown_ = false;
  unsigned rows_ = 0;          // the screen's rows: the terminal's, at most 255
  unsigned gridRows_ = 0;      // the rows of the grid this frame fits in
  unsigned columnOffset_ = 0;  // the terminal column of the screen's column 1, 0-based
  bool known_ = false;
  bool noticeShown_ = false;
  // The terminal's state as far as this frame has brought it.
  std::string out_;
  bool cursorKnown_ = false;
  unsigned cursorRow_ = 0, cursorColumn_ = 0;  // 0-based
  bool penKnown_ = false;
  Pen pen_;
  Tristate lineDrawing_ = Tristate::kUnknown;
  Tristate cursorVisible_ = Tristate::kUnknown;
  int cursorStyle_ = -1;
  bool cursorStyleChanged_ = false;
};
