// Frame building. Everything a frame sends goes into one string, so that the
// edge writes each frame with a single write; between frames the presenter
// keeps the terminal's cells, pen, line-drawing mode, cursor and scroll
// region in mind.
#include "console/terminal/presenter.h"

#include <algorithm>
#include <string>
#include <utility>

#include "console/size_notice.h"
#include "console/terminal/sgr_sequence.h"

namespace {

constexpr unsigned kMostCellsRedrawnToMove = 8;
// What a shift's estimate leaves out: the moves and pens around it, and on
// a wider terminal putting right the cells it gets wrong (a move along the
// row, the page's pen and the plain one again, a few blanks).
constexpr unsigned kMostBytesAroundAShift = 8;
constexpr unsigned kMostBytesToMendAShift = 24;

// PC cursor shapes in the DECSCUSR numbering: a thin underline or a block.
constexpr int kBlinkingBlock = 1;
constexpr int kBlinkingUnderline = 3;

}  // namespace

Presenter::Presenter(PresenterSettings settings)
    : settings_(std::move(settings)),
      glyphs_(settings_.utf8 ? Utf8Glyphs(settings_.bookGlyphs)
                             : AsciiGlyphs(settings_.capabilities.lineDrawingOn.empty()
                                               ? std::string_view()
                                               : settings_.capabilities.lineDrawingMap,
                                           settings_.bookGlyphs)),
      moves_(settings_.capabilities),
      shifts_{settings_.capabilities.deleteChar,
              NumberedSequence(settings_.capabilities.deleteChars),
              NumberedSequence(settings_.capabilities.insertChars)},
      upBy_(settings_.capabilities.scrollUpBy),
      downBy_(settings_.capabilities.scrollDownBy),
      eraseBy_(settings_.capabilities.eraseChars),
      foregroundOf_(settings_.capabilities.setForeground),
      backgroundOf_(settings_.capabilities.setBackground),
      regionBottom_(settings_.terminalRows - 1) {}

std::string Presenter::Frame(Console& console) {
  out_.clear();
  out_.reserve(4096);  // a full repaint's bytes, allocated once
  const unsigned gridRows =
      static_cast<unsigned>(std::min<size_t>(console.screenRows, console.cells.size() / kRowBytes));
  if (!TerminalLargeEnough(settings_.terminalColumns, settings_.terminalRows)) {
    console.pendingScrolls.clear();
    ShowSizeNotice();
    return std::move(out_);
  }
  PrepareLooks(console);
  if (!known_) StartOver(console, gridRows);
  // Scrolls move grid rows; they are terminal rows only while the grid is
  // as high as the screen, and mean nothing once the grid has a new height.
  if (gridRows == geometry_.rows && gridRows == gridRows_) ApplyScrollHints(console);
  gridRows_ = gridRows;
  console.pendingScrolls.clear();
  DrawChangedCells(console);
  PlaceCursor(console);
  return std::move(out_);
}

void Presenter::SetTerminalSize(unsigned columns, unsigned rows) {
  settings_.terminalColumns = columns;
  settings_.terminalRows = rows;
  known_ = false;
  regionKnown_ = false;
  noticeShown_ = false;
}

// Clears the terminal, margins and rows past the 255th included: where
// erasing keeps the background and no margin would take it, in the pen of
// most of the grid's blanks, so that they need not be sent; else in the
// terminal's own colours. The cursor is then at the top left.
void Presenter::StartOver(const Console& console, unsigned gridRows) {
  const TerminalCapabilities& caps = settings_.capabilities;
  geometry_ = FitScreen(settings_.terminalColumns, settings_.terminalRows);
  cursor_.place = CursorPlace::kUnknown;
  if (!regionKnown_ || regionTop_ != 0 || regionBottom_ + 1 != settings_.terminalRows) {
    if (caps.scrollRegion.empty()) {
      regionKnown_ = true;  // a terminal without one scrolls it all
      regionTop_ = 0;
      regionBottom_ = settings_.terminalRows - 1;
    } else {
      UseScrollRegion(0, settings_.terminalRows - 1);
    }
  }
  penKnown_ = false;
  lineDrawing_ = Tristate::kUnknown;
  UsePen(caps.backgroundErase && !HasMargins(geometry_) ? CommonBlankPen(console, gridRows)
                                                        : Pen{});
  out_ += caps.clearScreen;
  shadow_.assign(geometry_.rows * kScreenColumns, ErasedCell());
  gridRows_ = 0;
  // The cursor is home, in the left margin of a wider terminal: no column of
  // the screen's.
  cursor_.place = geometry_.columnOffset == 0 ? CursorPlace::kAtCell : CursorPlace::kUnknown;
  cursor_.row = cursor_.column = 0;
  cursorVisible_ =
      firstFrame_ && settings_.cursorHiddenAtStart ? Tristate::kOff : Tristate::kUnknown;
  cursorStyle_ = -1;
  known_ = true;
  firstFrame_ = false;
}

// The pen of the blanks the screen holds most of, among those erasing can
// make; rows no grid row stands on are blanks in the terminal's own colours.
Pen Presenter::CommonBlankPen(const Console& console, unsigned gridRows) const {
  std::array<unsigned, 256> blanks{};
  unsigned ownColours = 0;
  for (unsigned row = 0; row < geometry_.rows; ++row) {
    const uint8_t* gridCells = GridCellsFor(console, row, gridRows);
    if (!gridCells) {
      ownColours += kScreenColumns;
      continue;
    }
    for (unsigned column = 0; column < kScreenColumns; ++column) {
      const uint8_t* cell = gridCells + column * 2;
      if (IsBlank(cell[0]) || !looks_[cell[1]].visible) ++blanks[cell[1]];
    }
  }
  Pen best;
  unsigned most = ownColours;
  for (unsigned attribute = 0; attribute < blanks.size(); ++attribute) {
    const Pen& pen = looks_[attribute].pen;
    if (blanks[attribute] > most && pen.flags == 0) {
      best = pen;
      most = blanks[attribute];
    }
  }
  return best;
}

// The terminal is too small for the screen: it is cleared and shows only the
// notice, centred, with the cursor hidden. The screen starts over once the
// terminal is large enough again.
void Presenter::ShowSizeNotice() {
  if (noticeShown_) return;
  out_ += SizeNoticeScreen(settings_.capabilities, settings_.utf8, settings_.terminalColumns,
                           settings_.terminalRows);
  noticeShown_ = true;
  known_ = false;
}

// Runs of the same hint become one scroll by several lines.
void Presenter::ApplyScrollHints(const Console& console) {
  const std::vector<ScrollHint>& hints = console.pendingScrolls;
  for (size_t i = 0; i < hints.size();) {
    size_t j = i + 1;
    while (j < hints.size() && hints[j].top == hints[i].top && hints[j].bottom == hints[i].bottom &&
           hints[j].direction == hints[i].direction)
      ++j;
    ScrollRegion(console, hints[i], static_cast<unsigned>(j - i));
    i = j;
  }
}

// Scrolls rows top..bottom of the terminal and of the shadow by `count`
// lines: the region is set (and stays set), the pen the incoming rows want
// is taken up so that they arrive blank in their colours, and the lines go
// by line feeds at the bottom margin (reverse line feeds at the top) or by
// one scroll of several. A hint the terminal cannot follow is dropped: the
// cell diff then repaints those rows instead. Scrolls come only while the
// grid's rows are the screen's, so grid row and terminal row are one.
void Presenter::ScrollRegion(const Console& console, const ScrollHint& hint, unsigned count) {
  const TerminalCapabilities& caps = settings_.capabilities;
  if (hint.top < 1 || hint.bottom > geometry_.rows || hint.top >= hint.bottom) return;
  unsigned top = hint.top - 1, bottom = hint.bottom - 1;
  if (count > bottom - top) return;
  bool wholeTerminal = top == 0 && bottom + 1 == settings_.terminalRows;
  bool up = hint.direction == ScrollHint::kUp;
  const NumberedSequence& byLines = up ? upBy_ : downBy_;
  const std::string& oneLine = up ? caps.scrollUp : caps.scrollDown;
  if (!wholeTerminal && caps.scrollRegion.empty()) return;
  if (byLines.empty() && oneLine.empty()) return;
  if (caps.scrollRegion.empty() &&
      !(regionKnown_ && regionTop_ == 0 && regionBottom_ + 1 == settings_.terminalRows))
    return;
  if (!caps.scrollRegion.empty()) UseScrollRegion(top, bottom);
  unsigned incoming = up ? bottom : top;
  PenForErasedCells(WantedCell(console.cells.data() + incoming * kRowBytes, kScreenColumns - 1));
  // The rows that come in need drawing from their first cell that erasing
  // does not make, and the cursor goes there anyway; when they need none,
  // the move to the margin counts too.
  const ShadowCell erased = ErasedCell();
  unsigned first = kScreenColumns;
  for (unsigned row = up ? bottom + 1 - count : top; row <= (up ? bottom : top + count - 1); ++row)
    for (unsigned column = 0; column < first; ++column)
      if (!(WantedCell(console.cells.data() + row * kRowBytes, column) == erased)) first = column;
  const std::string& several = byLines(count);
  size_t byEach = 0;  // the bytes of one line feed (or step up) for each line
  if (!oneLine.empty()) {
    byEach = oneLine.size() * count;
    if (first == kScreenColumns) byEach += ShortestMoveTo(incoming, 0).size;
  }
  if (byEach != 0 && (several.empty() || byEach <= several.size())) {
    // To the row's first cell to draw, or to its start and then over the
    // erased blanks before that cell, whichever is less.
    unsigned column = 0;
    if (first < kScreenColumns) {
      size_t over = std::min<size_t>(first, moves_.rightBy(first).size());
      if (ShortestMoveTo(incoming, first).size < ShortestMoveTo(incoming, 0).size + over)
        column = first;
    }
    MoveTo(incoming, column);
    out_ += Repeated(oneLine, count);
  } else {
    out_ += several;
  }
  ShiftShadow(hint, count);
}

// Setting the region moves the cursor to an unknown place (home, on most
// terminals).
void Presenter::UseScrollRegion(unsigned top, unsigned bottom) {
  if (regionKnown_ && regionTop_ == top && regionBottom_ == bottom) return;
  out_ += FormatCapability(settings_.capabilities.scrollRegion, static_cast<int>(top),
                           static_cast<int>(bottom));
  regionKnown_ = true;
  regionTop_ = top;
  regionBottom_ = bottom;
  cursor_.place = CursorPlace::kUnknown;
}

// Where erasing keeps the background, rows that come in by a scroll take
// the pen in force: the pen of the cell that wants them, when it is a
// blank. Those rows span the margins of a wider terminal too, which must
// keep the terminal's own colours: there the pen is the plain one, on every
// terminal, since many erase in the pen's colours (and some in its reverse
// video) while their entry does not say so.
void Presenter::PenForErasedCells(const ShadowCell& wanted) {
  if (HasMargins(geometry_))
    UsePen(Pen{});
  else if (settings_.capabilities.backgroundErase && IsBlank(wanted.character) &&
           ErasesTo(wanted.pen))
    UsePen(wanted.pen);
}

// A cell as erasing leaves it: the background in force (and, as terminals
// keep it, the foreground) where the terminal erases so, else not known.
ShadowCell Presenter::ErasedCell() const {
  if (!penKnown_) return ShadowCell{};
  if (!settings_.capabilities.backgroundErase)
    return pen_ == Pen{} ? ShadowCell{' ', Pen{}, true} : ShadowCell{};
  return ShadowCell{' ', Pen{pen_.foreground, pen_.background, 0}, true};
}

void Presenter::ShiftShadow(const ScrollHint& hint, unsigned count) {
  auto rowStart = [this](unsigned row) { return shadow_.begin() + row * kScreenColumns; };
  unsigned top = hint.top - 1, bottom = hint.bottom - 1;
  const ShadowCell erased = ErasedCell();
  if (hint.direction == ScrollHint::kUp) {
    std::copy(rowStart(top + count), rowStart(bottom + 1), rowStart(top));
    std::fill(rowStart(bottom + 1 - count), rowStart(bottom + 1), erased);
  } else {
    std::copy_backward(rowStart(top), rowStart(bottom + 1 - count), rowStart(bottom + 1));
    std::fill(rowStart(top), rowStart(top + count), erased);
  }
}

void Presenter::PrepareLooks(const Console& console) {
  PenMode mode{console.colourDisplay ? settings_.depth : ColourDepth::kMonochrome,
               console.blinkEnabled};
  if (looksKnown_ && mode.depth == looksMode_.depth && mode.blinkEnabled == looksMode_.blinkEnabled)
    return;
  for (unsigned attribute = 0; attribute < looks_.size(); ++attribute)
    looks_[attribute] = LookOf(static_cast<TextAttribute>(attribute), mode);
  looksMode_ = mode;
  looksKnown_ = true;
}

// The grid row's cells that terminal row `row` shows, or null for a row left
// blank.
const uint8_t* Presenter::GridCellsFor(const Console& console, unsigned row,
                                       unsigned gridRows) const {
  const int gridRow = GridRowOf(geometry_, row, gridRows);
  return gridRow < 0 ? nullptr : console.cells.data() + static_cast<size_t>(gridRow) * kRowBytes;
}

void Presenter::DrawChangedCells(const Console& console) {
  const TerminalCapabilities& caps = settings_.capabilities;
  // Without a way to stop the wrap, the bottom right cell would scroll the
  // whole terminal: that one cell is then left as it is.
  bool lastCellScrolls = caps.autoMargins && !caps.newlineGlitch && caps.autoWrapOff.empty() &&
                         geometry_.rows == settings_.terminalRows && !HasRightMargin(geometry_);
  RowCells wanted;
  for (unsigned row = 0; row < geometry_.rows; ++row) {
    const uint8_t* gridCells = GridCellsFor(console, row, gridRows_);
    bool changed = false;
    for (unsigned column = 0; column < kScreenColumns; ++column) {
      wanted[column] = WantedCell(gridCells, column);
      changed = changed || !(Shadow(row, column) == wanted[column]);
    }
    if (changed) DrawRow(row, wanted, lastCellScrolls && row + 1 == geometry_.rows);
  }
}

// A row whose text moved sideways may be moved on the terminal instead: the
// row must lie in the scroll region, where every terminal applies deleting
// and inserting characters. The shift's cost in cells is an estimate: it
// leaves out moves and pens, on a wider terminal the cells coming in from
// the margin or pushed into the page, which want a move and two pen changes
// to put right, and that blanks drawn instead may go by one erase. Where
// drawing could then be shorter, the row is drawn both ways and the shorter
// bytes are kept.
void Presenter::DrawRow(unsigned row, const RowCells& wanted, bool lastCellScrolls) {
  RowShift shift;
  if (InScrollRegion(row) && !(shifts_.deleteBy.empty() && shifts_.insertBy.empty()))
    shift = CheapestRowShift(&Shadow(row, 0), wanted, shifts_,
                             {settings_.capabilities.backgroundErase, HasRightMargin(geometry_)});
  if (shift.columns == 0) {
    DrawRowCells(row, wanted, lastCellScrolls);
    return;
  }
  const unsigned mending = HasMargins(geometry_) ? kMostBytesToMendAShift : kMostBytesAroundAShift;
  if (shift.cost + mending < shift.leastDrawn) {
    ApplyRowShift(row, wanted, shift);
    DrawRowCells(row, wanted, lastCellScrolls);
    return;
  }
  const RowDrawing before = Drawing(row);
  DrawRowCells(row, wanted, lastCellScrolls);
  const RowDrawing drawn = Drawing(row);
  std::string drawnBytes = out_.substr(before.bytes);
  RestoreDrawing(row, before);
  ApplyRowShift(row, wanted, shift);
  DrawRowCells(row, wanted, lastCellScrolls);
  if (out_.size() - before.bytes <= drawnBytes.size()) return;
  out_.resize(before.bytes);
  out_ += drawnBytes;
  RestoreDrawing(row, drawn);
}

// The cells of the row that differ from what the terminal shows, drawn or
// erased; `lastCellScrolls`: the row's last cell, which would scroll the
// terminal, is left as it is.
void Presenter::DrawRowCells(unsigned row, const RowCells& wanted, bool lastCellScrolls) {
  const TerminalCapabilities& caps = settings_.capabilities;
  unsigned blanksStart = TrailingBlanksStart(wanted);
  unsigned end = kScreenColumns;  // past the last cell that differs
  while (end > 0 && Shadow(row, end - 1) == wanted[end - 1]) --end;
  for (unsigned column = 0; column < end; ++column) {
    if (Shadow(row, column) == wanted[column]) continue;
    // The erase runs to the row's end; it pays where more cells than its
    // bytes are left to draw.
    if (column >= blanksStart && end - column > caps.clearToLineEnd.size()) {
      ClearRestOfRow(row, column, wanted[column]);
      break;
    }
    if (lastCellScrolls && column + 1 == kScreenColumns) {
      Shadow(row, column) = wanted[column];
      continue;
    }
    if (unsigned erased = EraseBlanksIfCheaper(row, column, wanted)) {
      column += erased - 1;
      continue;
    }
    DrawCell(row, column, wanted[column]);
  }
}

Presenter::RowDrawing Presenter::Drawing(unsigned row) const {
  RowDrawing drawing{out_.size(), cursor_, penKnown_, pen_, lineDrawing_, {}};
  std::copy_n(&Shadow(row, 0), kScreenColumns, drawing.cells.begin());
  return drawing;
}

void Presenter::RestoreDrawing(unsigned row, const RowDrawing& drawing) {
  out_.resize(drawing.bytes);
  cursor_ = drawing.cursor;
  penKnown_ = drawing.penKnown;
  pen_ = drawing.pen;
  lineDrawing_ = drawing.lineDrawing;
  std::copy(drawing.cells.begin(), drawing.cells.end(), &Shadow(row, 0));
}

// The cells before the shift are drawn first: the cursor then ends where it
// goes. The cells that come in are erased ones, or the margin's blanks.
void Presenter::ApplyRowShift(unsigned row, const RowCells& wanted, const RowShift& shift) {
  const unsigned k = shift.at, n = shift.columns;
  for (unsigned c = 0; c < k; ++c)
    if (!(Shadow(row, c) == wanted[c])) DrawCell(row, c, wanted[c]);
  // Erasing into a margin must leave it in the terminal's own colours.
  PenForErasedCells(shift.remove ? wanted.back() : wanted[k]);
  MoveTo(row, k);
  ShadowCell* cells = &Shadow(row, 0);
  if (shift.remove) {
    out_ += Deletion(shifts_, n);
    std::copy(cells + k + n, cells + kScreenColumns, cells + k);
    std::fill(cells + kScreenColumns - n, cells + kScreenColumns,
              HasRightMargin(geometry_) ? kPlainBlank : ErasedCell());
  } else {
    out_ += shifts_.insertBy(n);
    std::copy_backward(cells + k, cells + kScreenColumns - n, cells + kScreenColumns);
    std::fill(cells + k, cells + k + n, ErasedCell());
  }
}

// A run of blanks in one pen inside a row (a bar's padding, the gap in a
// menu row) is erased in one go where erasing keeps the background, when
// that and moving past the run later cost less than sending the blanks.
// Returns the cells erased, 0 when it is not done.
unsigned Presenter::EraseBlanksIfCheaper(unsigned row, unsigned column, const RowCells& wanted) {
  if (eraseBy_.empty()) return 0;
  const ShadowCell& blank = wanted[column];
  if (!IsBlank(blank.character) || !ErasesTo(blank.pen) || blank.pen.flags != 0) return 0;
  // One blank (a word's gap) is never worth an erase and a move past it.
  if (column + 1 == kScreenColumns || !(wanted[column + 1] == blank)) return 0;
  if (!settings_.capabilities.backgroundErase && blank.pen != Pen{}) return 0;
  unsigned end = column;
  while (end < kScreenColumns && wanted[end] == blank) ++end;
  // Cells at the run's end that show the blank already need no erase.
  while (end > column + 1 && Shadow(row, end - 1) == blank) --end;
  unsigned length = end - column;
  // Moving past the erased cells costs extra only where drawing them would
  // have left the cursor on the next cell to draw; past cells that stay, or
  // at the row's end, the cursor moves (or not) either way.
  unsigned next = end;
  while (next < kScreenColumns && Shadow(row, next) == wanted[next]) ++next;
  const size_t movePast = next == end && next < kScreenColumns ? moves_.rightBy(length).size() : 0;
  if (eraseBy_(length).size() + movePast >= length) return 0;
  MoveTo(row, column);
  UsePen(blank.pen);
  out_ += eraseBy_(length);
  for (unsigned c = column; c < end; ++c) Shadow(row, c) = blank;
  return length;
}

// The column from which the row holds only blanks in one pen that erasing
// to the line end reproduces (kScreenColumns when there is none).
unsigned Presenter::TrailingBlanksStart(const RowCells& wanted) const {
  const TerminalCapabilities& caps = settings_.capabilities;
  if (caps.clearToLineEnd.empty()) return kScreenColumns;
  const ShadowCell& last = wanted.back();
  if (!IsBlank(last.character) || !ErasesWith(last.pen)) return kScreenColumns;
  unsigned start = kScreenColumns - 1;
  while (start > 0 && IsBlank(wanted[start - 1].character) && wanted[start - 1].pen == last.pen)
    --start;
  return start;
}

// Erased cells show the background only: no underline, no reverse video,
// and without bce not even the background. The erase runs on to the
// terminal's right edge, so where a margin lies there it must keep the
// terminal's own background.
bool Presenter::ErasesWith(const Pen& pen) const {
  if (!ErasesTo(pen)) return false;
  if (pen.background == kDefaultColour) return true;
  return settings_.capabilities.backgroundErase && !HasRightMargin(geometry_);
}

void Presenter::ClearRestOfRow(unsigned row, unsigned column, const ShadowCell& blank) {
  MoveTo(row, column);
  UsePen(blank.pen);
  out_ += settings_.capabilities.clearToLineEnd;
  for (unsigned c = column; c < kScreenColumns; ++c) Shadow(row, c) = blank;
}

void Presenter::DrawCell(unsigned row, unsigned column, const ShadowCell& wanted) {
  MoveTo(row, column);
  UsePen(wanted.pen);
  const Glyph& glyph = glyphs_[wanted.character];
  UseLineDrawing(glyph.lineDrawing);
  out_ += glyph.text();
  Shadow(row, column) = wanted;
  // Where a margin lies right of the screen, the cursor then stands on its
  // first column, a place to move from like any other. Else after the last
  // column the cursor may stand at a pending wrap; where the wrap waits for
  // the next character or is off, a carriage return still goes to this
  // row's start (the terminal's, which is the screen's only without
  // margins).
  if (++cursor_.column >= kScreenColumns && !HasRightMargin(geometry_)) {
    const TerminalCapabilities& caps = settings_.capabilities;
    bool staysOnRow = !caps.autoMargins || caps.newlineGlitch || !caps.autoWrapOff.empty();
    cursor_.place = staysOnRow && geometry_.columnOffset == 0 ? CursorPlace::kPastRowEnd
                                                              : CursorPlace::kUnknown;
  }
}

// Cells the terminal already shows right can be sent again to move the
// cursor over them, when they need no change of pen or character set.
bool Presenter::CanRedrawUpTo(unsigned row, unsigned column) const {
  if (!penKnown_ || column - cursor_.column > kMostCellsRedrawnToMove) return false;
  for (unsigned c = cursor_.column; c < column; ++c) {
    const ShadowCell& cell = Shadow(row, c);
    if (!cell.known || cell.pen != pen_) return false;
    bool lineDrawing = glyphs_[cell.character].lineDrawing;
    if (!settings_.utf8 && lineDrawing_ != (lineDrawing ? Tristate::kOn : Tristate::kOff))
      return false;
  }
  return true;
}

bool Presenter::InScrollRegion(unsigned row) const {
  return regionKnown_ && row >= regionTop_ && row <= regionBottom_;
}

void Presenter::MoveTo(unsigned row, unsigned column) {
  // Drawing a row moves along it cell by cell: mostly the cursor is there.
  if (cursor_.place == CursorPlace::kAtCell && row == cursor_.row && column == cursor_.column)
    return;
  AppendMove(ShortestMoveTo(row, column), row, column);
  cursor_ = {CursorPlace::kAtCell, row, column};
}

// The cells between the cursor and the column are sent again where that
// may be the shortest move.
CursorMove Presenter::ShortestMoveTo(unsigned row, unsigned column) const {
  size_t redrawnBytes = 0;
  if (MovesRightAlongRow(cursor_, row, column) && CanRedrawUpTo(row, column))
    for (unsigned c = cursor_.column; c < column; ++c)
      redrawnBytes += glyphs_[Shadow(row, c).character].text().size();
  // Along a row with a word's gap to pass, a cell sent again is the shortest.
  if (redrawnBytes == 1) return {{}, 1, true};
  return ShortestMove(moves_, Bounds(), cursor_, row, column, redrawnBytes);
}

void Presenter::AppendMove(const CursorMove& move, unsigned row, unsigned column) {
  if (!move.redraw) {
    move.AppendTo(out_);
    return;
  }
  for (unsigned c = cursor_.column; c < column; ++c)
    out_ += glyphs_[Shadow(row, c).character].text();
}

MotionBounds Presenter::Bounds() const {
  return {regionKnown_, regionTop_, regionBottom_, geometry_.rows, geometry_.columnOffset};
}

// The reset, without the switch back from line drawing when that is off
// already.
std::string Presenter::ResetSequence() const {
  const TerminalCapabilities& caps = settings_.capabilities;
  const std::string& off = caps.lineDrawingOff;
  if (lineDrawing_ == Tristate::kOff && !off.empty() &&
      caps.resetAttributes.compare(0, off.size(), off) == 0)
    return caps.resetAttributes.substr(off.size());
  return caps.resetAttributes;
}

// Attributes that are on and must go off need the reset; everything else is
// added on top of the pen in force. The parts go out as one sequence where
// they are all of the ECMA-48 kind.
void Presenter::UsePen(const Pen& pen) {
  const TerminalCapabilities& caps = settings_.capabilities;
  if (penKnown_ && pen == pen_) return;
  bool reset = !penKnown_ || (pen_.flags & ~pen.flags) ||
               (pen.foreground == kDefaultColour && pen_.foreground != kDefaultColour) ||
               (pen.background == kDefaultColour && pen_.background != kDefaultColour);
  std::string change;
  if (reset) {
    AppendJoiningSgr(change, ResetSequence());
    pen_ = Pen{};
    if (!caps.lineDrawingOff.empty() &&
        caps.resetAttributes.find(caps.lineDrawingOff) != std::string::npos)
      lineDrawing_ = Tristate::kOff;
  }
  uint8_t added = pen.flags & ~pen_.flags;
  if (added & kPenBold) AppendJoiningSgr(change, caps.bold);
  if (added & kPenBlink) AppendJoiningSgr(change, caps.blink);
  if (added & kPenUnderline) AppendJoiningSgr(change, caps.underline);
  if (added & kPenReverse) AppendJoiningSgr(change, caps.reverse);
  if (pen.foreground != pen_.foreground)
    AppendJoiningSgr(change, ColourSequence(true, pen.foreground));
  if (pen.background != pen_.background)
    AppendJoiningSgr(change, ColourSequence(false, pen.background));
  out_ += change;
  pen_ = pen;
  penKnown_ = true;
}

// On a 24-bit terminal a colour goes out as its exact PC value, whatever the
// user's palette makes of the colour numbers; elsewhere as its number, the
// terminal's sequence for it formed once.
std::string Presenter::ColourSequence(bool foreground, uint8_t colour) const {
  if (settings_.depth != ColourDepth::kDirect)
    return (foreground ? foregroundOf_ : backgroundOf_)(colour);
  const Rgb rgb = TextModeRgb(colour);
  return std::string(foreground ? "\x1b[38;2;" : "\x1b[48;2;") + std::to_string(rgb.red) + ';' +
         std::to_string(rgb.green) + ';' + std::to_string(rgb.blue) + 'm';
}

void Presenter::UseLineDrawing(bool on) {
  if (settings_.utf8) return;
  Tristate wanted = on ? Tristate::kOn : Tristate::kOff;
  if (lineDrawing_ == wanted) return;
  const TerminalCapabilities& caps = settings_.capabilities;
  out_ += on ? caps.lineDrawingOn : caps.lineDrawingOff;
  lineDrawing_ = wanted;
}

// A start line above the end line hides the cursor; a shape of up to three
// scan lines is the underline, anything taller a block.
void Presenter::PlaceCursor(const Console& console) {
  const TerminalCapabilities& caps = settings_.capabilities;
  const CursorShape& shape = console.cursorShape;
  const int row =
      ScreenRowOf(geometry_, std::clamp<unsigned>(console.cursorRow, 1, gridRows_) - 1, gridRows_);
  // A cursor on a grid row that is cut away is not shown.
  if (shape.startLine > shape.endLine || row < 0) {
    if (cursorVisible_ != Tristate::kOff) out_ += caps.hideCursor;
    cursorVisible_ = Tristate::kOff;
    return;
  }
  int style = shape.endLine - shape.startLine <= 2 ? kBlinkingUnderline : kBlinkingBlock;
  if (!caps.cursorStyle.empty() && style != cursorStyle_) {
    out_ += FormatCapability(caps.cursorStyle, style);
    cursorStyle_ = style;
    cursorStyleChanged_ = true;
  }
  unsigned column = std::clamp<unsigned>(console.cursorColumn, 1, kScreenColumns) - 1;
  MoveTo(static_cast<unsigned>(row), column);
  if (cursorVisible_ != Tristate::kOn) out_ += caps.showCursor;
  cursorVisible_ = Tristate::kOn;
}
