// Frame building. Everything a frame sends goes into one string, so that the
// edge writes each frame with a single write; between frames the presenter
// keeps the terminal's cells, pen, line-drawing mode and cursor in mind.
#include "console/terminal/presenter.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

constexpr unsigned kMostCellsRedrawnToMove = 8;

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
  if (!known_ || rows_ != console.screenRows) {
    StartOver(console);
  } else {
    ApplyScrollHints(console);
  }
  console.pendingScrolls.clear();
  PrepareLooks(console);
  DrawChangedCells(console);
  PlaceCursor(console);
  return std::move(out_);
}

// Clears the terminal: it then shows blanks in its own colours, with the
// cursor at the top left.
void Presenter::StartOver(const Console& console) {
  const TerminalCapabilities& caps = settings_.capabilities;
  rows_ = std::min<unsigned>(console.screenRows, console.cells.size() / kRowBytes);
  out_ += caps.resetAttributes;
  out_ += caps.clearScreen;
  shadow_.assign(rows_ * kScreenColumns, ShadowCell{' ', Pen{}, true});
  penKnown_ = true;
  pen_ = Pen{};
  lineDrawing_ = Tristate::kUnknown;
  cursorKnown_ = true;
  cursorRow_ = cursorColumn_ = 0;
  cursorVisible_ = Tristate::kUnknown;
  cursorStyle_ = -1;
  known_ = true;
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

Presenter::ShadowCell Presenter::WantedCell(const Console& console, unsigned row,
                                            unsigned column) const {
  size_t at = row * kRowBytes + column * 2;
  const CellLook& look = looks_[console.cells[at + 1]];
  return {look.visible ? console.cells[at] : uint8_t{' '}, look.pen, true};
}

void Presenter::DrawChangedCells(const Console& console) {
  const TerminalCapabilities& caps = settings_.capabilities;
  // Without a way to stop the wrap, the bottom right cell would scroll the
  // whole terminal: that one cell is then left as it is.
  bool lastCellScrolls = caps.autoMargins && !caps.newlineGlitch && caps.autoWrapOff.empty() &&
                         rows_ == settings_.terminalRows;
  for (unsigned row = 0; row < rows_; ++row) {
    unsigned blanksStart = 0;
    bool blanksKnown = false;  // looked for only in rows that changed
    for (unsigned column = 0; column < kScreenColumns; ++column) {
      ShadowCell wanted = WantedCell(console, row, column);
      if (Shadow(row, column) == wanted) continue;
      if (!blanksKnown) {
        blanksStart = TrailingBlanksStart(console, row);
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
unsigned Presenter::TrailingBlanksStart(const Console& console, unsigned row) const {
  const TerminalCapabilities& caps = settings_.capabilities;
  if (caps.clearToLineEnd.empty()) return kScreenColumns;
  ShadowCell last = WantedCell(console, row, kScreenColumns - 1);
  bool blank = last.character == ' ' || last.character == 0;
  // Erased cells show the background only: no underline, no reverse video,
  // and without bce not even the background.
  bool erasable = !(last.pen.flags & (kPenUnderline | kPenReverse)) &&
                  (caps.backgroundErase || last.pen.background == kDefaultColour);
  if (!blank || !erasable) return kScreenColumns;
  unsigned start = kScreenColumns - 1;
  while (start > 0) {
    ShadowCell before = WantedCell(console, row, start - 1);
    if ((before.character != ' ' && before.character != 0) || before.pen != last.pen) break;
    --start;
  }
  return start;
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
  std::string best = FormatCapability(settings_.capabilities.cursorAddress, row, column);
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
  if (cursorKnown_ && column == 0 && row == cursorRow_) consider("\r");
  if (cursorKnown_ && column == 0 && row == cursorRow_ + 1) consider("\r\n");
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
  if (shape.startLine > shape.endLine) {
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
  unsigned row = std::clamp<unsigned>(console.cursorRow, 1, rows_) - 1;
  unsigned column = std::clamp<unsigned>(console.cursorColumn, 1, kScreenColumns) - 1;
  MoveTo(row, column);
  if (cursorVisible_ != Tristate::kOn) out_ += caps.showCursor;
  cursorVisible_ = Tristate::kOn;
}
