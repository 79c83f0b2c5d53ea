// Frame building. Everything a frame sends goes into one string, so that the
// edge writes each frame with a single write; between frames the presenter
// keeps the terminal's cells, pen, line-drawing mode and cursor in mind.
#include "console/terminal/presenter.h"

#include <algorithm>
#include <string>
#include <utility>

#include "console/terminal/size_notice.h"

namespace {

constexpr unsigned kMostCellsRedrawnToMove = 8;
constexpr unsigned kMostScreenRows = 255;

// PC cursor shapes in the DECSCUSR numbering: a thin underline or a block.
constexpr int kBlinkingBlock = 1;
constexpr int kBlinkingUnderline = 3;

}  // namespace

Presenter::Presenter(PresenterSettings settings)
    : settings_(std::move(settings)),
      glyphs_(settings_.utf8 ? Utf8Glyphs()
                             : AsciiGlyphs(settings_.capabilities.lineDrawingOn.empty()
                                               ? std::string_view()
                                               : settings_.capabilities.lineDrawingMap)) {}

std::string Presenter::Frame(Console& console) {
  out_.clear();
  const unsigned gridRows =
      std::min<unsigned>(console.screenRows, console.cells.size() / kRowBytes);
  if (!TerminalLargeEnough(settings_.terminalColumns, settings_.terminalRows)) {
    console.pendingScrolls.clear();
    ShowSizeNotice();
    return std::move(out_);
  }
  if (!known_) StartOver();
  // Scrolls move grid rows; they are terminal rows only while the grid is
  // as high as the screen, and mean nothing once the grid has a new height.
  if (gridRows == rows_ && gridRows == gridRows_) ApplyScrollHints(console);
  gridRows_ = gridRows;
  console.pendingScrolls.clear();
  PrepareLooks(console);
  DrawChangedCells(console);
  PlaceCursor(console);
  return std::move(out_);
}

void Presenter::SetTerminalSize(unsigned columns, unsigned rows) {
  settings_.terminalColumns = columns;
  settings_.terminalRows = rows;
  known_ = false;
  noticeShown_ = false;
}

// The terminal row (0-based) that shows grid row `gridRow`, or -1 when that
// row is cut away; the inverse of GridRowOf.
int Presenter::ScreenRowOf(unsigned gridRow, unsigned gridRows) const {
  if (gridRows == 0) return -1;
  if (gridRow + 1 == gridRows) return static_cast<int>(rows_) - 1;
  if (gridRow + 1 < std::min(gridRows, rows_)) return static_cast<int>(gridRow);
  return -1;
}

// The grid row (0-based) that terminal row `screenRow` shows, or -1 for a
// row left blank: the last row shows the grid's last, the rows above it the
// grid's from the top, as far as both have them.
int Presenter::GridRowOf(unsigned screenRow, unsigned gridRows) const {
  if (gridRows == 0) return -1;
  if (screenRow + 1 == rows_) return static_cast<int>(gridRows) - 1;
  if (screenRow + 1 < std::min(gridRows, rows_)) return static_cast<int>(screenRow);
  return -1;
}

bool Presenter::HasMargins() const {
  return settings_.terminalColumns > kScreenColumns;
}

// Clears the terminal: it then shows blanks in its own colours, margins and
// rows past the 255th included, with the cursor at the top left.
void Presenter::StartOver() {
  const TerminalCapabilities& caps = settings_.capabilities;
  rows_ = std::min(settings_.terminalRows, kMostScreenRows);
  columnOffset_ = HasMargins() ? (settings_.terminalColumns - kScreenColumns) / 2 : 0;
  out_ += caps.resetAttributes;
  out_ += caps.clearScreen;
  shadow_.assign(rows_ * kScreenColumns, ShadowCell{' ', Pen{}, true});
  gridRows_ = 0;
  penKnown_ = true;
  pen_ = Pen{};
  lineDrawing_ = Tristate::kUnknown;
  // The cursor is home, in the left margin of a wider terminal: no column of
  // the screen's.
  cursorKnown_ = columnOffset_ == 0;
  cursorRow_ = cursorColumn_ = 0;
  cursorVisible_ = Tristate::kUnknown;
  cursorStyle_ = -1;
  known_ = true;
}

// The terminal is too small for the screen: it is cleared and shows only the
// notice, centred, with the cursor hidden. The screen starts over once the
// terminal is large enough again.
void Presenter::ShowSizeNotice() {
  if (noticeShown_) return;
  const TerminalCapabilities& caps = settings_.capabilities;
  const unsigned columns = settings_.terminalColumns, rows = settings_.terminalRows;
  out_ += caps.resetAttributes;
  if (!settings_.utf8) out_ += caps.lineDrawingOff;
  out_ += caps.clearScreen;
  const std::vector<std::string> lines = SizeNoticeLines(columns, rows);
  const unsigned shown = std::min<unsigned>(lines.size(), rows);
  const unsigned top = (rows - shown) / 2;
  for (unsigned i = 0; i < shown; ++i) {
    const unsigned left = (columns - std::min<unsigned>(lines[i].size(), columns)) / 2;
    out_ += FormatCapability(caps.cursorAddress, static_cast<int>(top + i), static_cast<int>(left));
    out_ += lines[i];
  }
  out_ += caps.hideCursor;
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
    ScrollRegion(hints[i], static_cast<unsigned>(j - i));
    i = j;
  }
}

// Scrolls rows top..bottom of the terminal and of the shadow by `count`
// lines. A hint the terminal cannot follow is dropped: the cell diff then
// repaints those rows instead.
void Presenter::ScrollRegion(const ScrollHint& hint, unsigned count) {
  const TerminalCapabilities& caps = settings_.capabilities;
  if (hint.top < 1 || hint.bottom > rows_ || hint.top >= hint.bottom) return;
  unsigned top = hint.top - 1, bottom = hint.bottom - 1;
  if (count > bottom - top) return;
  bool wholeTerminal = top == 0 && bottom + 1 == settings_.terminalRows;
  bool up = hint.direction == ScrollHint::kUp;
  const std::string& byLines = up ? caps.scrollUpBy : caps.scrollDownBy;
  const std::string& oneLine = up ? caps.scrollUp : caps.scrollDown;
  if ((!wholeTerminal && caps.scrollRegion.empty()) || (byLines.empty() && oneLine.empty())) return;
  // The lines that come in span the margins too: where the terminal fills
  // them with the pen's background, that must be the terminal's own.
  if (HasMargins() && caps.backgroundErase) UsePen(Pen{});
  if (!wholeTerminal) {
    out_ += FormatCapability(caps.scrollRegion, top, bottom);
    cursorKnown_ = false;  // setting the region homes the cursor
  }
  if (!byLines.empty()) {
    out_ += FormatCapability(byLines, count);
  } else {
    MoveTo(up ? bottom : top, 0);
    for (unsigned i = 0; i < count; ++i) out_ += oneLine;
  }
  if (!wholeTerminal) {
    out_ += FormatCapability(caps.scrollRegion, 0, settings_.terminalRows - 1);
    cursorKnown_ = false;
  }
  ShiftShadow(hint, count);
}

// The lines that come in are blank in whatever colour the terminal chose, so
// they count as unknown.
void Presenter::ShiftShadow(const ScrollHint& hint, unsigned count) {
  auto rowStart = [this](unsigned row) { return shadow_.begin() + row * kScreenColumns; };
  unsigned top = hint.top - 1, bottom = hint.bottom - 1;
  if (hint.direction == ScrollHint::kUp) {
    std::copy(rowStart(top + count), rowStart(bottom + 1), rowStart(top));
    std::fill(rowStart(bottom + 1 - count), rowStart(bottom + 1), ShadowCell{});
  } else {
    std::copy_backward(rowStart(top), rowStart(bottom + 1 - count), rowStart(bottom + 1));
    std::fill(rowStart(top), rowStart(top + count), ShadowCell{});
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
const uint8_t* Presenter::GridCellsFor(const Console& console, unsigned row) const {
  const int gridRow = GridRowOf(row, gridRows_);
  return gridRow < 0 ? nullptr : console.cells.data() + static_cast<size_t>(gridRow) * kRowBytes;
}

void Presenter::DrawChangedCells(const Console& console) {
  const TerminalCapabilities& caps = settings_.capabilities;
  // Without a way to stop the wrap, the bottom right cell would scroll the
  // whole terminal: that one cell is then left as it is.
  bool lastCellScrolls = caps.autoMargins && !caps.newlineGlitch && caps.autoWrapOff.empty() &&
                         rows_ == settings_.terminalRows &&
                         columnOffset_ + kScreenColumns == settings_.terminalColumns;
  for (unsigned row = 0; row < rows_; ++row) {
    const uint8_t* gridCells = GridCellsFor(console, row);
    unsigned blanksStart = 0;
    bool blanksKnown = false;  // looked for only in rows that changed
    for (unsigned column = 0; column < kScreenColumns; ++column) {
      ShadowCell wanted = WantedCell(gridCells, column);
      if (Shadow(row, column) == wanted) continue;
      if (!blanksKnown) {
        blanksStart = TrailingBlanksStart(gridCells);
        blanksKnown = true;
      }
      if (column >= blanksStart && kScreenColumns - column > caps.clearToLineEnd.size()) {
        ClearRestOfRow(row, column, wanted);
        break;
      }
      if (lastCellScrolls && row + 1 == rows_ && column + 1 == kScreenColumns) {
        Shadow(row, column) = wanted;
        continue;
      }
      DrawCell(row, column, wanted);
    }
  }
}

// The column from which the row holds only blanks in one pen that erasing
// to the line end reproduces (kScreenColumns when there is none).
unsigned Presenter::TrailingBlanksStart(const uint8_t* gridCells) const {
  const TerminalCapabilities& caps = settings_.capabilities;
  if (caps.clearToLineEnd.empty()) return kScreenColumns;
  ShadowCell last = WantedCell(gridCells, kScreenColumns - 1);
  bool blank = last.character == ' ' || last.character == 0;
  if (!blank || !ErasesWith(last.pen)) return kScreenColumns;
  unsigned start = kScreenColumns - 1;
  while (start > 0) {
    ShadowCell before = WantedCell(gridCells, start - 1);
    if ((before.character != ' ' && before.character != 0) || before.pen != last.pen) break;
    --start;
  }
  return start;
}

// Erased cells show the background only: no underline, no reverse video,
// and without bce not even the background. The erase runs on to the
// terminal's right edge, so where a margin lies there it must keep the
// terminal's own background.
bool Presenter::ErasesWith(const Pen& pen) const {
  if (pen.flags & (kPenUnderline | kPenReverse)) return false;
  if (pen.background == kDefaultColour) return true;
  return settings_.capabilities.backgroundErase &&
         columnOffset_ + kScreenColumns == settings_.terminalColumns;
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
  // After the last column the cursor may stand at a pending wrap.
  if (++cursorColumn_ >= kScreenColumns) cursorKnown_ = false;
}

// Cells the terminal already shows right can be sent again to move the
// cursor over them, when they need no change of pen or character set.
bool Presenter::CanRedrawUpTo(unsigned row, unsigned column) const {
  if (!penKnown_ || column - cursorColumn_ > kMostCellsRedrawnToMove) return false;
  for (unsigned c = cursorColumn_; c < column; ++c) {
    const ShadowCell& cell = Shadow(row, c);
    if (!cell.known || cell.pen != pen_) return false;
    bool lineDrawing = glyphs_[cell.character].lineDrawing;
    if (!settings_.utf8 && lineDrawing_ != (lineDrawing ? Tristate::kOn : Tristate::kOff))
      return false;
  }
  return true;
}

// The shortest of: cursor addressing, moving right, CR LF, or sending again
// the cells in between.
void Presenter::MoveTo(unsigned row, unsigned column) {
  if (cursorKnown_ && row == cursorRow_ && column == cursorColumn_) return;
  std::string best = FormatCapability(settings_.capabilities.cursorAddress, row,
                                      static_cast<int>(column + columnOffset_));
  auto consider = [&best](std::string candidate) {
    if (!candidate.empty() && candidate.size() < best.size()) best = std::move(candidate);
  };
  if (cursorKnown_ && row == cursorRow_ && column > cursorColumn_) {
    consider(FormatCapability(settings_.capabilities.cursorRightBy, column - cursorColumn_));
    if (CanRedrawUpTo(row, column)) {
      std::string cells;
      for (unsigned c = cursorColumn_; c < column; ++c)
        cells += glyphs_[Shadow(row, c).character].text();
      consider(cells);
    }
  }
  if (cursorKnown_ && column == 0 && columnOffset_ == 0 && row == cursorRow_) consider("\r");
  if (cursorKnown_ && column == 0 && columnOffset_ == 0 && row == cursorRow_ + 1) consider("\r\n");
  out_ += best;
  cursorKnown_ = true;
  cursorRow_ = row;
  cursorColumn_ = column;
}

// Attributes that are on and must go off need the reset; everything else is
// added on top of the pen in force.
void Presenter::UsePen(const Pen& pen) {
  const TerminalCapabilities& caps = settings_.capabilities;
  if (penKnown_ && pen == pen_) return;
  bool reset = !penKnown_ || (pen_.flags & ~pen.flags) ||
               (pen.foreground == kDefaultColour && pen_.foreground != kDefaultColour) ||
               (pen.background == kDefaultColour && pen_.background != kDefaultColour);
  if (reset) {
    out_ += caps.resetAttributes;
    pen_ = Pen{};
    if (!caps.lineDrawingOff.empty() &&
        caps.resetAttributes.find(caps.lineDrawingOff) != std::string::npos)
      lineDrawing_ = Tristate::kOff;
  }
  uint8_t added = pen.flags & ~pen_.flags;
  if (added & kPenBold) out_ += caps.bold;
  if (added & kPenBlink) out_ += caps.blink;
  if (added & kPenUnderline) out_ += caps.underline;
  if (added & kPenReverse) out_ += caps.reverse;
  if (pen.foreground != pen_.foreground) out_ += ColourSequence(true, pen.foreground);
  if (pen.background != pen_.background) out_ += ColourSequence(false, pen.background);
  pen_ = pen;
  penKnown_ = true;
}

// On a 24-bit terminal a colour goes out as its exact PC value, whatever the
// user's palette makes of the colour numbers.
std::string Presenter::ColourSequence(bool foreground, uint8_t colour) const {
  const TerminalCapabilities& caps = settings_.capabilities;
  if (settings_.depth != ColourDepth::kDirect)
    return FormatCapability(foreground ? caps.setForeground : caps.setBackground, colour);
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
  const int row = ScreenRowOf(std::clamp<unsigned>(console.cursorRow, 1, gridRows_) - 1, gridRows_);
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
