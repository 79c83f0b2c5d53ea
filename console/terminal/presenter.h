// The presenter: the one piece that writes escape sequences. It remembers
// what the terminal shows (a shadow of the screen, with the pen, the cursor
// and the scroll region the terminal is in) and turns each new state of the
// console into the fewest bytes it can: the console's scroll hints as
// terminal scrolls, rows moved sideways by deleting or inserting characters,
// then only the cells that differ, then the cursor.
//
// The 80 columns stand centred on a wider terminal, the margins left in the
// terminal's own colours. The screen is as high as the terminal, up to 255
// rows; rows below that stay blank. A grid of another height (one a command
// keeps while the terminal changes size) is fitted in: its last row, where
// the bottom line and the questions stand, on the screen's last row, its top
// rows from the top, and what lies between cut away or left blank. A
// terminal below 80 by 10 shows a notice of its size instead. Where the
// screen stands is screen_geometry's, the cursor's moves cursor_motion's and
// the choice of a row's sideways move row_shift's; the presenter holds the
// terminal's state and sends the frame.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console_state.h"
#include "console/glyph_table.h"
#include "console/terminal/cell_pen.h"
#include "console/terminal/cursor_motion.h"
#include "console/terminal/numbered_sequence.h"
#include "console/terminal/row_shift.h"
#include "console/terminal/screen_geometry.h"
#include "console/terminal/shadow_cell.h"
#include "console/terminal/terminal_capabilities.h"

struct PresenterSettings {
  TerminalCapabilities capabilities;
  bool utf8 = true;               // glyphs as UTF-8; else ASCII and line drawing
  BookGlyphs bookGlyphs{};        // the bound book's own glyphs
  unsigned terminalRows = 25;     // the scroll region is reset to all of them
  unsigned terminalColumns = 80;  // the 80 columns stand centred in them
  ColourDepth depth = ColourDepth::kSixteen;
  // The cursor is hidden when the first frame comes (the edge hid it when it
  // took the terminal).
  bool cursorHiddenAtStart = false;
};

class Presenter {
 public:
  explicit Presenter(PresenterSettings settings);

  // The bytes that bring the terminal from what it shows to the console's
  // grid, cursor and blink setting; clears the console's scroll hints. The
  // first frame, and the first after Invalidate, clears and repaints all.
  std::string Frame(Console& console);

  // The terminal's contents are no longer known (resumed after a suspend,
  // redrawn on request): the next frame sets the scroll region afresh and
  // repaints everything.
  void Invalidate() {
    known_ = false;
    regionKnown_ = false;
  }

  // True once a frame has set the cursor's shape, which is then the user's
  // own no more.
  bool ChangedCursorStyle() const { return cursorStyleChanged_; }
  // The terminal has a new size: the next frame sets the scroll region for
  // it and repaints everything.
  void SetTerminalSize(unsigned columns, unsigned rows);

 private:
  enum class Tristate : uint8_t { kUnknown, kOff, kOn };

  void StartOver(const Console& console, unsigned gridRows);
  Pen CommonBlankPen(const Console& console, unsigned gridRows) const;
  void ShowSizeNotice();
  void ApplyScrollHints(const Console& console);
  void ScrollRegion(const Console& console, const ScrollHint& hint, unsigned count);
  void UseScrollRegion(unsigned top, unsigned bottom);
  void PenForErasedCells(const ShadowCell& wanted);
  ShadowCell ErasedCell() const;
  void ShiftShadow(const ScrollHint& hint, unsigned count);
  void DrawChangedCells(const Console& console);
  // What drawing a row changes of the presenter's state, kept so that a
  // row can be drawn a second way and the shorter kept.
  struct RowDrawing {
    size_t bytes;  // of the frame so far
    CursorSpot cursor;
    bool penKnown;
    Pen pen;
    Tristate lineDrawing;
    RowCells cells;
  };
  void DrawRow(unsigned row, const RowCells& wanted, bool lastCellScrolls);
  void DrawRowCells(unsigned row, const RowCells& wanted, bool lastCellScrolls);
  RowDrawing Drawing(unsigned row) const;
  void RestoreDrawing(unsigned row, const RowDrawing& drawing);
  void ApplyRowShift(unsigned row, const RowCells& wanted, const RowShift& shift);
  unsigned EraseBlanksIfCheaper(unsigned row, unsigned column, const RowCells& wanted);
  void DrawCell(unsigned row, unsigned column, const ShadowCell& wanted);
  unsigned TrailingBlanksStart(const RowCells& wanted) const;
  bool ErasesWith(const Pen& pen) const;
  void ClearRestOfRow(unsigned row, unsigned column, const ShadowCell& blank);
  void MoveTo(unsigned row, unsigned column);
  CursorMove ShortestMoveTo(unsigned row, unsigned column) const;
  void AppendMove(const CursorMove& move, unsigned row, unsigned column);
  MotionBounds Bounds() const;
  bool InScrollRegion(unsigned row) const;
  bool CanRedrawUpTo(unsigned row, unsigned column) const;
  void UsePen(const Pen& pen);
  std::string ColourSequence(bool foreground, uint8_t colour) const;
  std::string ResetSequence() const;
  void UseLineDrawing(bool on);
  void PlaceCursor(const Console& console);
  void PrepareLooks(const Console& console);
  const uint8_t* GridCellsFor(const Console& console, unsigned row, unsigned gridRows) const;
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
  ScreenGeometry geometry_;  // set when the screen starts over
  unsigned gridRows_ = 0;    // the rows of the grid this frame fits in
  bool known_ = false;
  bool noticeShown_ = false;
  CursorMoves moves_;
  CharacterShifts shifts_;
  // The capabilities with a count, kept formed.
  NumberedSequence upBy_, downBy_, eraseBy_;
  NumberedSequence foregroundOf_, backgroundOf_;  // colours by number
  // The terminal's state as far as this frame has brought it.
  std::string out_;
  CursorSpot cursor_;
  // The scroll region stays set from one frame to the next; 0-based
  // terminal rows.
  bool regionKnown_ = true;
  unsigned regionTop_ = 0, regionBottom_ = 0;
  bool penKnown_ = false;
  Pen pen_;
  Tristate lineDrawing_ = Tristate::kUnknown;
  Tristate cursorVisible_ = Tristate::kUnknown;
  int cursorStyle_ = -1;
  bool cursorStyleChanged_ = false;
  bool firstFrame_ = true;
};
