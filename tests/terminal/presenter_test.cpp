// The presenter's frames fed to an emulated terminal must rebuild the grid:
// characters as code page 437 glyphs, attributes as colours and flags, on a
// first frame, on changed frames, across scrolls (with the scroll region
// kept from frame to frame), rows moved sideways, and on a terminal that
// erases in its own colours (no bce) as well as on one that keeps the
// background. What each saving costs in bytes is asserted beside it.
#include "console/terminal/presenter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "harness/vterm_screen.h"

namespace {

// The terminal's colour number for each PC colour 0 to 7 (PC 1 is blue).
constexpr int kTerminalOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

Console BlankConsole(uint8_t rows) {
  Console console;
  console.screenRows = rows;
  console.cells.assign(rows * kRowBytes, 0);
  for (size_t i = 0; i < console.cells.size(); i += 2) {
    console.cells[i] = ' ';
    console.cells[i + 1] = 0x07;
  }
  console.cursorShape = {14, 0};  // hidden
  return console;
}

void Put(Console& console, unsigned column, unsigned row, uint8_t attribute,
         std::string_view text) {
  size_t at = (row - 1) * kRowBytes + (column - 1) * 2;
  for (char c : text) {
    console.cells[at++] = static_cast<uint8_t>(c);
    console.cells[at++] = attribute;
  }
}

uint8_t CharAt(const Console& console, unsigned column, unsigned row) {
  return console.cells[(row - 1) * kRowBytes + (column - 1) * 2];
}
uint8_t AttributeAt(const Console& console, unsigned column, unsigned row) {
  return console.cells[(row - 1) * kRowBytes + (column - 1) * 2 + 1];
}

// The frame as a terminal without bce would take it: every erase, scroll,
// deletion or insertion of characters and line feed is done in the
// terminal's own colours, and the pen the frame set is back after it.
std::string AsWithoutBackgroundErase(std::string_view frame, std::string& pen) {
  std::string out;
  auto erasing = [&](std::string_view sequence) {
    out += "\x1b[39;49m";
    out += sequence;
    out += pen;
  };
  for (size_t i = 0; i < frame.size();) {
    if (frame[i] == '\n') {
      erasing("\n");
      ++i;
    } else if (frame.compare(i, 2, "\x1bM") == 0) {
      erasing("\x1bM");
      i += 2;
    } else if (frame.compare(i, 2, "\x1b[") == 0) {
      size_t end = frame.find_first_of("@ABCDEFGHIJKLMPSTXdfhlmnqr", i + 2);
      std::string_view sequence = frame.substr(i, end + 1 - i);
      char final = frame[end];
      if (final == 'm') {
        std::string_view parameters = sequence.substr(2, sequence.size() - 3);
        bool reset = parameters.empty() || parameters == "0" || parameters.rfind("0;", 0) == 0 ||
                     parameters.front() == ';';
        pen = reset ? std::string(sequence) : pen + std::string(sequence);
        out += sequence;
      } else if (std::string_view("JKPSTX@LM").find(final) != std::string_view::npos) {
        erasing(sequence);
      } else {
        out += sequence;
      }
      i = end + 1;
    } else {
      out += frame[i++];
    }
  }
  return out;
}

struct Rig {
  explicit Rig(uint8_t rows, ColourDepth depth = ColourDepth::kSixteen, bool withErase = true)
      : Rig(rows, rows, 80, depth, withErase) {}
  // A grid of `rows` on a terminal of its own size.
  Rig(uint8_t rows, int terminalRows, int terminalColumns,
      ColourDepth depth = ColourDepth::kSixteen, bool withErase = true)
      : console(BlankConsole(rows)),
        presenter(Settings(terminalRows, terminalColumns, depth, withErase)),
        screen(terminalRows, terminalColumns),
        backgroundErase(withErase) {}

  static PresenterSettings Settings(int rows, int columns, ColourDepth depth,
                                    bool withErase = true) {
    PresenterSettings settings;
    settings.capabilities = XtermCapabilities();
    settings.capabilities.backgroundErase = withErase;
    settings.terminalRows = static_cast<unsigned>(rows);
    settings.terminalColumns = static_cast<unsigned>(columns);
    settings.depth = depth;
    return settings;
  }

  // The terminal takes a new size, as the edge tells the presenter.
  void Resize(int rows, int columns) {
    screen.Resize(rows, columns);
    presenter.SetTerminalSize(static_cast<unsigned>(columns), static_cast<unsigned>(rows));
  }

  std::string Present() {
    std::string frame = presenter.Frame(console);
    screen.Feed(backgroundErase ? frame : AsWithoutBackgroundErase(frame, pen));
    return frame;
  }

  Console console;
  Presenter presenter;
  VtermScreen screen;
  bool backgroundErase;
  std::string pen;  // the SGRs in force, for the terminal without bce
};

// Every cell's character is its code page 437 glyph and, on a 16-colour
// terminal, its colours those of its attribute; on a wider terminal the
// screen stands centred and the margins are blanks in the terminal's own
// colours.
void ExpectColourScreen(const Rig& rig) {
  const Console& console = rig.console;
  const int offset = (rig.screen.columns() - 80) / 2;
  for (unsigned row = 1; row <= console.screenRows; ++row) {
    for (int column = 1; column <= rig.screen.columns(); ++column) {
      if (column > offset && column <= offset + 80) continue;
      const ScreenCell cell = rig.screen.Cell(static_cast<int>(row), column);
      ASSERT_EQ(cell.character, U' ') << "margin cell " << column << "," << row;
      ASSERT_EQ(cell.background, kTerminalDefaultColour) << "margin cell " << column << "," << row;
    }
    for (unsigned column = 1; column <= 80; ++column) {
      ScreenCell cell = rig.screen.Cell(static_cast<int>(row), static_cast<int>(column) + offset);
      uint8_t attribute = AttributeAt(console, column, row);
      uint8_t background = (attribute >> 4) & 7;
      bool bit7 = attribute & 0x80;
      if (bit7 && !console.blinkEnabled) background |= 8;
      SCOPED_TRACE("cell " + std::to_string(column) + "," + std::to_string(row));
      ASSERT_EQ(cell.character, kCp437ToUnicode[CharAt(console, column, row)]);
      ASSERT_EQ(cell.foreground, kTerminalOfPc[attribute & 7] + (attribute & 8));
      ASSERT_EQ(cell.background, kTerminalOfPc[background & 7] + (background & 8));
      ASSERT_EQ(cell.blink, bit7 && console.blinkEnabled);
      ASSERT_FALSE(cell.bold);
    }
  }
}

// All 256 characters, each in the attribute of the same number.
void PaintEveryByte(Console& console) {
  for (unsigned b = 0; b < 256; ++b) {
    unsigned column = b % 64 + 1, row = b / 64 + 2;
    std::string one(1, static_cast<char>(b));
    Put(console, column, row, static_cast<uint8_t>(b), one);
  }
}

TEST(Presenter, FirstFrameShowsEveryGlyphInEveryAttribute) {
  for (bool blinkEnabled : {false, true}) {
    SCOPED_TRACE(blinkEnabled ? "bit 7 blinks" : "bit 7 brightens the background");
    Rig rig(25);
    rig.console.blinkEnabled = blinkEnabled;
    PaintEveryByte(rig.console);
    std::string frame = rig.Present();
    ExpectColourScreen(rig);
    // No byte of the grid reaches the terminal as a control code.
    for (char c : std::string("\a\b\t\v\f\x0e\x0f\x7f"))
      EXPECT_EQ(frame.find(c), std::string::npos) << int(c);
  }
}

TEST(Presenter, ChangedFrameSendsOnlyTheChangedCells) {
  Rig rig(25);
  PaintEveryByte(rig.console);
  Put(rig.console, 1, 10, 0x1E, "A line of text in yellow on blue");
  rig.Present();
  Put(rig.console, 5, 10, 0x1E, "LINE");
  Put(rig.console, 80, 25, 0x4F, "\x01");
  rig.console.blinkEnabled = true;  // cells with bit 7 change their look
  std::string frame = rig.Present();
  ExpectColourScreen(rig);
  // Four letters, one corner cell, the 128 cells with bit 7 (each at most a
  // colour change and a glyph), and the moves between them.
  EXPECT_LT(frame.size(), 128u * 14u);
  std::string unchanged = rig.Present();
  EXPECT_EQ(unchanged, "");
}

struct ScrollCase {
  const char* what;
  uint8_t rows;
  ScrollHint hint;
};

// Rows top..bottom of the grid moved by one, with a new row where the text
// came in, as the page display does.
void MoveRows(Console& console, const ScrollHint& hint) {
  size_t top = (hint.top - 1) * kRowBytes, bottom = (hint.bottom - 1) * kRowBytes;
  uint8_t* cells = console.cells.data();
  if (hint.direction == ScrollHint::kUp) {
    std::memmove(cells + top, cells + top + kRowBytes, bottom - top);
    Put(console, 1, hint.bottom, 0x17, std::string(80, 'n'));
  } else {
    std::memmove(cells + top + kRowBytes, cells + top, bottom - top);
    Put(console, 1, hint.top, 0x17, std::string(80, 'p'));
  }
  console.pendingScrolls.push_back(hint);
}

void PaintTextRows(Console& console, unsigned first, unsigned last) {
  for (unsigned row = first; row <= last; ++row) {
    std::string text = "Row " + std::to_string(row) + " of the manuscript text, ";
    text += std::string(80 - text.size(), static_cast<char>('a' + row % 26));
    Put(console, 1, row, 0x17, text);
  }
}

TEST(Presenter, ScrollHintIsSentAsAScrollOfTheRegion) {
  const ScrollCase cases[] = {
      {"text rows up, 25 rows", 25, {2, 24, ScrollHint::kUp}},
      {"text rows down, 25 rows", 25, {2, 24, ScrollHint::kDown}},
      {"text rows up, 24 rows", 24, {2, 23, ScrollHint::kUp}},
      {"text rows up, 50 rows", 50, {2, 49, ScrollHint::kUp}},
      {"whole screen up", 25, {1, 25, ScrollHint::kUp}},
  };
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig(c.rows);
    Put(rig.console, 1, 1, 0x70, std::string(80, 'T'));
    Put(rig.console, 1, c.rows, 0x70, std::string(80, 'B'));
    PaintTextRows(rig.console, 2, c.rows - 1);
    rig.Present();
    MoveRows(rig.console, c.hint);
    std::string frame = rig.Present();
    ExpectColourScreen(rig);
    EXPECT_TRUE(rig.console.pendingScrolls.empty());
    // One new row and the scroll itself, far from a repaint of the region.
    EXPECT_LT(frame.size(), 80u + 40u);
  }
}

TEST(Presenter, HintThatDoesNotMatchTheGridStillEndsInTheGrid) {
  Rig rig(25);
  PaintTextRows(rig.console, 2, 24);
  rig.Present();
  rig.console.pendingScrolls.push_back({2, 24, ScrollHint::kUp});
  rig.console.pendingScrolls.push_back({30, 10, ScrollHint::kDown});  // nonsense, ignored
  rig.Present();
  ExpectColourScreen(rig);
}

TEST(Presenter, SeveralScrollsInOneFrameAreOneScrollBySeveralLines) {
  const struct {
    unsigned lines;
    const char* scroll;  // as the frame sends it
  } cases[] = {{3, "\n\n\n"}, {9, "\x1b[9S"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    Rig rig(25);
    PaintTextRows(rig.console, 2, 24);
    rig.Present();
    for (unsigned i = 0; i < c.lines; ++i) MoveRows(rig.console, {2, 24, ScrollHint::kUp});
    std::string frame = rig.Present();
    ExpectColourScreen(rig);
    EXPECT_NE(frame.find(c.scroll), std::string::npos);
  }
}

// A page of text rows under a top bar and above a bottom line, as the
// reader shows it: the rows in 0x17 with a margin of two columns.
void PaintPage(Console& console) {
  Put(console, 1, 1, 0x70, "  The Title" + std::string(69, ' '));
  Put(console, 1, console.screenRows, 0x70, " L:    23   4%" + std::string(66, ' '));
  for (unsigned row = 2; row < console.screenRows; ++row) {
    std::string text = "  Line " + std::to_string(row) + (row % 3 ? " of the book's text" : "");
    Put(console, 1, row, 0x17, text + std::string(80 - text.size(), ' '));
  }
}

// The next line comes in at the bottom of the text rows, as Down does it.
void LineDown(Console& console, unsigned next) {
  MoveRows(console, {2, 24, ScrollHint::kUp});
  std::string text = "  Line " + std::to_string(next) + " comes in";
  Put(console, 1, 24, 0x17, text + std::string(80 - text.size(), ' '));
}

TEST(Presenter, ScrollRegionStaysSetUntilAScrollNeedsAnother) {
  for (bool backgroundErase : {true, false}) {
    SCOPED_TRACE(backgroundErase ? "bce" : "no bce");
    Rig rig(25, ColourDepth::kSixteen, backgroundErase);
    PaintPage(rig.console);
    rig.Present();
    LineDown(rig.console, 25);
    EXPECT_NE(rig.Present().find("\x1b[2;24r"), std::string::npos);
    ExpectColourScreen(rig);
    LineDown(rig.console, 26);
    std::string second = rig.Present();
    EXPECT_EQ(second.find("\x1b[2;24r"), std::string::npos);
    ExpectColourScreen(rig);
    // The whole screen scrolls only once the region is the whole screen again.
    MoveRows(rig.console, {1, 25, ScrollHint::kUp});
    EXPECT_NE(rig.Present().find("\x1b[1;25r"), std::string::npos);
    ExpectColourScreen(rig);
    LineDown(rig.console, 27);
    EXPECT_NE(rig.Present().find("\x1b[2;24r"), std::string::npos);
    ExpectColourScreen(rig);
    // A terminal whose contents were lost may have lost its region too.
    rig.screen.Feed("\x1b[r\x1b[2J");
    rig.presenter.Invalidate();
    EXPECT_NE(rig.Present().find("\x1b[1;25r"), std::string::npos);
    ExpectColourScreen(rig);
  }
}

// With the region set, Down costs a pen, a move to the bottom margin, one
// line feed, the new row's text (its blanks came in with the line feed) and
// the pen and digits of the bottom line.
TEST(Presenter, LineDownIsOneLineFeedAtTheMarginInTheIncomingRowsPen) {
  Rig rig(25);
  PaintPage(rig.console);
  rig.Present();
  LineDown(rig.console, 25);
  Put(rig.console, 10, 25, 0x70, "4");
  rig.Present();
  LineDown(rig.console, 26);
  Put(rig.console, 10, 25, 0x70, "5");
  std::string frame = rig.Present();
  ExpectColourScreen(rig);
  EXPECT_EQ(frame, "\x1b[37;44m\x1b[A\r\n  Line 26 comes in\x1b[25;10H\x1b[30;47m5");
  // An empty line needs no move to the margin: one scroll of the region.
  MoveRows(rig.console, {2, 24, ScrollHint::kUp});
  Put(rig.console, 1, 24, 0x17, std::string(80, ' '));
  Put(rig.console, 10, 25, 0x70, "6");
  frame = rig.Present();
  ExpectColourScreen(rig);
  EXPECT_EQ(frame, "\x1b[37;44m\x1b[S\b\x1b[30;47m6");
}

// A cell a row or two further down goes by line feeds and steps along the
// row where those are shorter than its address, on a wider terminal too.
TEST(Presenter, NearbyRowsAreReachedByLineFeedsAndStepsAlongTheRow) {
  const struct {
    const char* what;
    unsigned firstColumn, firstRow, secondColumn, secondRow;
    const char* steps;  // the bytes from the first cell's letter on
    size_t bytes;       // between the two letters
  } cases[] = {
      {"the next row, three columns left", 30, 5, 28, 6, "\n\b\b\b", 4},
      {"two rows down, the next column", 30, 5, 31, 7, "\n\n", 2},
      {"the next row, far right", 10, 5, 50, 6, "\n\x1b[", 6},
  };
  for (const auto& c : cases)
    for (int columns : {80, 132}) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(columns) + " columns");
      Rig rig(25, 25, columns);
      PaintPage(rig.console);
      rig.Present();
      Put(rig.console, c.firstColumn, c.firstRow, 0x17, "A");
      Put(rig.console, c.secondColumn, c.secondRow, 0x17, "B");
      std::string frame = rig.Present();
      ExpectColourScreen(rig);
      const size_t first = frame.find('A'), second = frame.find('B');
      ASSERT_NE(second, std::string::npos);
      EXPECT_EQ(frame.compare(first + 1, std::strlen(c.steps), c.steps), 0) << frame;
      EXPECT_EQ(second - first - 1, c.bytes) << frame;
    }
}

// A line feed or a step at a margin of the region would scroll or stop
// there: moves across the margins of a set region must not use them.
TEST(Presenter, MovesAcrossTheRegionsMarginsReachTheirRows) {
  const struct {
    const char* what;
    unsigned firstColumn, firstRow, secondColumn, secondRow;  // the second changes last
    bool cursorOnSecond;  // the second is the visible cursor, not a changed cell
  } cases[] = {
      {"from the bottom margin's end to the next row's start", 80, 24, 1, 25, false},
      {"down from the bottom margin", 10, 24, 10, 25, false},
      {"cursor up from the top margin", 10, 2, 11, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig(25);
    PaintPage(rig.console);
    rig.Present();
    LineDown(rig.console, 25);
    rig.Present();
    Put(rig.console, c.firstColumn, c.firstRow, 0x1E, "*");
    if (c.cursorOnSecond) {
      rig.console.cursorShape = {6, 7};
      rig.console.cursorColumn = static_cast<uint8_t>(c.secondColumn);
      rig.console.cursorRow = static_cast<uint8_t>(c.secondRow);
    } else {
      Put(rig.console, c.secondColumn, c.secondRow, 0x1E, "*");
    }
    rig.Present();
    ExpectColourScreen(rig);
    if (c.cursorOnSecond) {
      EXPECT_EQ(rig.screen.cursorRow(), static_cast<int>(c.secondRow));
      EXPECT_EQ(rig.screen.cursorColumn(), static_cast<int>(c.secondColumn));
    }
  }
}

TEST(Presenter, WithoutBackgroundEraseBlanksAreDrawnInTheirColours) {
  Rig rig(25, ColourDepth::kSixteen, false);
  PaintPage(rig.console);
  std::string first = rig.Present();
  ExpectColourScreen(rig);
  LineDown(rig.console, 25);
  rig.Present();
  ExpectColourScreen(rig);
  // The frames really are shown as such a terminal shows them: those made
  // for one that keeps the background leave blanks in the wrong colours.
  Rig misled(25);
  misled.backgroundErase = false;
  PaintPage(misled.console);
  misled.Present();
  EXPECT_NE(misled.screen.Cell(2, 80).background, rig.screen.Cell(2, 80).background);
  EXPECT_GT(first.size(), 23u * 80u);
}

TEST(Presenter, FirstFrameClearsInThePenOfMostBlanks) {
  Rig rig(25);
  for (unsigned row = 1; row <= 25; ++row) Put(rig.console, 1, row, 0x17, std::string(80, ' '));
  Put(rig.console, 30, 12, 0x1E, "Pick a section");
  Put(rig.console, 1, 25, 0x70, std::string(80, ' '));
  std::string frame = rig.Present();
  ExpectColourScreen(rig);
  // The reset and the clear in blue, the words, the grey bottom line erased.
  EXPECT_LT(frame.size(), 80u);
}

TEST(Presenter, PenChangesGoOutAsOneSequence) {
  Rig rig(25);
  PaintEveryByte(rig.console);
  std::string frame = rig.Present();
  ExpectColourScreen(rig);
  // Each SGR is followed by anything but another SGR.
  auto sgrEnd = [&frame](size_t at) -> size_t {
    if (frame.compare(at, 2, "\x1b[") != 0) return std::string::npos;
    size_t end = frame.find_first_not_of("0123456789;", at + 2);
    return end != std::string::npos && frame[end] == 'm' ? end + 1 : std::string::npos;
  };
  unsigned sgrs = 0;
  for (size_t at = frame.find("\x1b["); at != std::string::npos; at = frame.find("\x1b[", at + 1)) {
    size_t end = sgrEnd(at);
    if (end == std::string::npos) continue;
    ++sgrs;
    EXPECT_EQ(sgrEnd(end), std::string::npos) << "two SGRs in a row: " << frame.substr(at, 24);
  }
  EXPECT_GT(sgrs, 200u);
}

// The rows of a page shifted sideways, as Right, Left, Tab and Shift-Tab do:
// every text row's cells from column 2 on move `by` columns to the left (to
// the right when negative); blanks in 0x17 come in.
void ShiftTextRows(Console& console, int by) {
  for (unsigned row = 2; row < console.screenRows; ++row) {
    uint8_t* cells = console.cells.data() + (row - 1) * kRowBytes;
    std::vector<uint8_t> shifted(cells, cells + kRowBytes);
    for (int column = 1; column < 80; ++column) {
      int from = column + by;
      bool inside = from >= 1 && from < 80;
      const size_t to = static_cast<size_t>(column) * 2, at = static_cast<size_t>(from) * 2;
      shifted[to] = inside ? cells[at] : ' ';
      shifted[to + 1] = inside ? cells[at + 1] : 0x17;
    }
    std::copy(shifted.begin(), shifted.end(), cells);
  }
}

TEST(Presenter, RowsMovedSidewaysAreShiftedByDeletingOrInsertingCharacters) {
  // Where a margin lies right of the screen, a deletion pulls its blanks in
  // (the rows' own blank ends are drawn again) and an insertion would push
  // the rows' ends into it, so the rows are drawn instead.
  const struct {
    const char* what;
    int by;
    bool regionSet;  // a Down came first
    int columns;
    unsigned mostBytes;  // 0: drawn, not shifted
  } cases[] = {
      {"one column left", 1, false, 80, 23 * 12},
      {"one column left, after a Down", 1, true, 80, 23 * 12},
      {"one column right", -1, false, 80, 23 * 12},
      {"eight columns left", 8, true, 80, 23 * 12},
      {"eight columns right", -8, true, 80, 23 * 12},
      {"one column left, on 120 columns", 1, true, 120, 23 * 30},
      {"one column right, on 120 columns", -1, true, 120, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig(25, 25, c.columns);
    PaintPage(rig.console);
    for (unsigned row = 2; row < 25; ++row) Put(rig.console, 60, row, 0x1E, "emphasis");
    rig.Present();
    if (c.regionSet) {
      LineDown(rig.console, 25);
      rig.Present();
    }
    ShiftTextRows(rig.console, c.by);
    std::string frame = rig.Present();
    ExpectColourScreen(rig);
    // A move and one deletion or insertion a row; far from the 23 rows' text.
    if (c.mostBytes) {
      EXPECT_LT(frame.size(), c.mostBytes);
    }
  }
}

// A page of a few words a row, each indented a little, as a book of short
// lines shows.
void PaintFewWordsPage(Console& console) {
  const char* const words[] = {"is", "am", "a", "the words", ",", "re", "in"};
  for (unsigned row = 2; row < console.screenRows; ++row) {
    std::string text = std::string(row % 4, ' ') + words[row % 7];
    Put(console, 1, row, 0x17, text + std::string(80 - text.size(), ' '));
  }
}

// A row is moved sideways only where that is shorter than drawing what
// changed: on a wider terminal the blank a deletion pulls in from the margin
// must be put right in the page's colours, which on a row of a few words
// costs more than the words; a rule of one character moved over changes
// two cells far apart, which one deletion puts right. The frames are held
// against a presenter that cannot shift and draws every change.
TEST(Presenter, RowsAreShiftedOnlyWhereThatIsShorterThanDrawingThem) {
  enum class Rows { kFewWords, kFull, kRules };
  const struct {
    const char* what;
    int columns;
    bool backgroundErase;
    Rows rows;
    bool shifts;  // the shift must be taken
  } cases[] = {
      {"few words, 80 columns", 80, true, Rows::kFewWords, false},
      {"few words, 132 columns", 132, true, Rows::kFewWords, false},
      {"few words, 132 columns, no bce", 132, false, Rows::kFewWords, false},
      {"full rows, 80 columns", 80, true, Rows::kFull, true},
      {"full rows, 132 columns", 132, true, Rows::kFull, true},
      {"full rows, 200 columns, no bce", 200, false, Rows::kFull, true},
      {"rules, 80 columns", 80, true, Rows::kRules, true},
      {"rules, 132 columns", 132, true, Rows::kRules, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rig shifting(25, 25, c.columns, ColourDepth::kSixteen, c.backgroundErase);
    Rig drawing(25, 25, c.columns, ColourDepth::kSixteen, c.backgroundErase);
    PresenterSettings drawOnly =
        Rig::Settings(25, c.columns, ColourDepth::kSixteen, c.backgroundErase);
    drawOnly.capabilities.deleteChar.clear();
    drawOnly.capabilities.deleteChars.clear();
    drawOnly.capabilities.insertChars.clear();
    drawing.presenter = Presenter(drawOnly);
    std::string frames[2];
    Rig* rigs[] = {&shifting, &drawing};
    for (int i = 0; i < 2; ++i) {
      Rig& rig = *rigs[i];
      PaintPage(rig.console);
      if (c.rows == Rows::kFewWords) PaintFewWordsPage(rig.console);
      if (c.rows == Rows::kFull) PaintTextRows(rig.console, 2, 24);
      if (c.rows == Rows::kRules)
        for (unsigned row = 2; row < 25; ++row)
          Put(rig.console, 3, row, 0x17, std::string(78, '\xCD'));
      rig.Present();
      LineDown(rig.console, 25);
      rig.Present();
      ShiftTextRows(rig.console, 1);
      frames[i] = rig.Present();
      ExpectColourScreen(rig);
    }
    EXPECT_LE(frames[0].size(), frames[1].size());
    if (c.shifts) {
      // Nearly every one of the 23 text rows by a deletion of its own.
      unsigned deletions = 0;
      for (size_t at = frames[0].find("\x1b[P"); at != std::string::npos;
           at = frames[0].find("\x1b[P", at + 1))
        ++deletions;
      EXPECT_GE(deletions, 20u) << frames[0];
      EXPECT_LT(frames[0].size(), frames[1].size());
    }
  }
}

// Rows outside the scroll region are never shifted that way (some terminals
// ignore it there), and rows whose text did not simply move are drawn.
TEST(Presenter, RowsOutsideTheRegionAreDrawnNotShifted) {
  Rig rig(25);
  PaintPage(rig.console);
  rig.Present();
  LineDown(rig.console, 25);
  rig.Present();
  Put(rig.console, 1, 1, 0x70, " The Title" + std::string(70, ' '));
  Put(rig.console, 1, 25, 0x70, "L:    23   4%" + std::string(67, ' '));
  rig.Present();
  ExpectColourScreen(rig);
}

// One random edit of any kind: cells, rows moved sideways, scrolls of the
// text rows and of the whole screen, runs of blanks, the cursor.
void RandomEdit(Console& console, std::mt19937& random) {
  auto below = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
  const uint8_t attributes[] = {0x17, 0x17, 0x17, 0x1E, 0x70, 0x07, 0x4F, 0x9F};
  switch (below(6)) {
    case 0:
      for (unsigned n = below(20); n > 0; --n)
        Put(console, 1 + below(80), 1 + below(25), attributes[below(8)],
            std::string(1, static_cast<char>(below(256))));
      break;
    case 1:
      ShiftTextRows(console, static_cast<int>(below(17)) - 8);
      break;
    case 2:
      for (unsigned n = 1 + below(3); n > 0; --n) LineDown(console, below(1000));
      break;
    case 3:
      MoveRows(console, {2, 24, ScrollHint::kDown});
      break;
    case 4:
      MoveRows(console, {1, 25, below(2) ? ScrollHint::kUp : ScrollHint::kDown});
      break;
    case 5:
      Put(console, 1 + below(60), 1 + below(25), attributes[below(8)],
          std::string(1 + below(20), ' '));
      break;
  }
  console.blinkEnabled = below(4) != 0;
  bool visible = below(2);
  console.cursorShape = visible ? CursorShape{6, 7} : CursorShape{14, 0};
  console.cursorColumn = static_cast<uint8_t>(1 + below(80));
  console.cursorRow = static_cast<uint8_t>(1 + below(25));
}

// Random edits of every kind, frame after frame; the terminal must show the
// grid after every frame.
TEST(Presenter, RandomFramesAlwaysEndInTheGrid) {
  const struct {
    int columns;
    bool backgroundErase;
  } terminals[] = {{80, true}, {80, false}, {101, true}, {101, false}};
  for (const auto& terminal : terminals) {
    const bool backgroundErase = terminal.backgroundErase;
    SCOPED_TRACE(std::to_string(terminal.columns) + " columns, " +
                 (backgroundErase ? "bce" : "no bce"));
    std::mt19937 random(13);
    Rig rig(25, 25, terminal.columns, ColourDepth::kSixteen, backgroundErase);
    const int offset = (terminal.columns - 80) / 2;
    PaintPage(rig.console);
    for (int frame = 0; frame < 300; ++frame) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      RandomEdit(rig.console, random);
      rig.Present();
      ExpectColourScreen(rig);
      if (rig.console.cursorShape.startLine <= rig.console.cursorShape.endLine) {
        ASSERT_EQ(rig.screen.cursorRow(), rig.console.cursorRow);
        ASSERT_EQ(rig.screen.cursorColumn(), rig.console.cursorColumn + offset);
      }
    }
  }
}

// A terminal of a terminfo entry, fed a presenter's frames; without bce in
// the entry, erasing in the terminal's own colours, as such terminals may.
struct EntryTerminal {
  EntryTerminal(const PresenterSettings& settings)
      : presenter(settings),
        screen(static_cast<int>(settings.terminalRows), static_cast<int>(settings.terminalColumns)),
        backgroundErase(settings.capabilities.backgroundErase) {}
  void Present(Console& console) {
    std::string frame = presenter.Frame(console);
    screen.Feed(backgroundErase ? frame : AsWithoutBackgroundErase(frame, pen));
  }
  Presenter presenter;
  VtermScreen screen;
  bool backgroundErase;
  std::string pen;
};

// The first cell where two terminals differ, or empty.
std::string FirstDifference(const VtermScreen& shown, const VtermScreen& repainted) {
  for (int row = 1; row <= shown.rows(); ++row)
    for (int column = 1; column <= shown.columns(); ++column)
      if (!(shown.Cell(row, column) == repainted.Cell(row, column)))
        return "column " + std::to_string(column) + " of row " + std::to_string(row) + ": '" +
               shown.RowText(row) + "' where a repaint shows '" + repainted.RowText(row) + "'";
  return {};
}

// Every move, on the capabilities of real terminfo entries (line feeds and
// back-steps, row and column addresses or none, bce or none, colours or
// none), must land where a full repaint puts the cells: random frames on 80
// columns and on a wider terminal, each held cell by cell against a new
// presenter's first frame of the same grid.
TEST(Presenter, OnEveryTerminalTypeEachFrameShowsWhatARepaintShows) {
  for (const char* term : {"xterm-256color", "tmux-256color", "linux", "vt100"})
    for (unsigned columns : {80u, 132u}) {
      SCOPED_TRACE(std::string(term) + ", " + std::to_string(columns) + " columns");
      std::vector<KeySequence> keys;
      std::string error;
      std::optional<TerminalCapabilities> caps =
          LoadTerminalCapabilities(term, STDOUT_FILENO, keys, error);
      ASSERT_TRUE(caps) << error;
      PresenterSettings settings;
      settings.capabilities = *caps;
      settings.terminalRows = 25;
      settings.terminalColumns = columns;
      settings.depth = ColourDepthOf(*caps, nullptr, nullptr);
      std::mt19937 random(29);
      Console console = BlankConsole(25);
      PaintPage(console);
      EntryTerminal terminal(settings);
      for (int frame = 0; frame < 200; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        RandomEdit(console, random);
        terminal.Present(console);
        Console same = console;
        EntryTerminal repainted(settings);
        repainted.Present(same);
        ASSERT_EQ(FirstDifference(terminal.screen, repainted.screen), "");
        if (console.cursorShape.startLine <= console.cursorShape.endLine) {
          ASSERT_EQ(terminal.screen.cursorRow(), repainted.screen.cursorRow());
          ASSERT_EQ(terminal.screen.cursorColumn(), repainted.screen.cursorColumn());
        }
      }
    }
}

TEST(Presenter, EightColoursShowBrightForegroundsBoldAndBrightBackgroundsDark) {
  Rig rig(25, ColourDepth::kEight);
  rig.console.blinkEnabled = false;
  const struct {
    uint8_t attribute;
    int foreground, background;
    bool bold;
  } cases[] = {{0x1E, 3, 4, true}, {0x07, 7, 0, false}, {0x9F, 7, 4, true}, {0x4C, 1, 1, true}};
  unsigned column = 1;
  for (const auto& c : cases) Put(rig.console, column++, 1, c.attribute, "X");
  rig.Present();
  column = 1;
  for (const auto& c : cases) {
    ScreenCell cell = rig.screen.Cell(1, static_cast<int>(column++));
    EXPECT_EQ(cell.foreground, c.foreground) << int(c.attribute);
    EXPECT_EQ(cell.background, c.background) << int(c.attribute);
    EXPECT_EQ(cell.bold, c.bold) << int(c.attribute);
  }
}

// On a 24-bit terminal every cell shows its attribute's exact PC colours,
// sent as one direct colour each for foreground and background.
TEST(Presenter, TwentyFourBitColoursAreTheTextModePalette) {
  for (bool blinkEnabled : {false, true}) {
    SCOPED_TRACE(blinkEnabled ? "bit 7 blinks" : "bit 7 brightens the background");
    Rig rig(25, ColourDepth::kDirect);
    rig.console.blinkEnabled = blinkEnabled;
    PaintEveryByte(rig.console);
    rig.Present();
    for (unsigned b = 0; b < 256; ++b) {
      const ScreenCell cell =
          rig.screen.Cell(static_cast<int>(b / 64 + 2), static_cast<int>(b % 64 + 1));
      const uint8_t background = ((b >> 4) & 7) | ((b & 0x80) && !blinkEnabled ? 8 : 0);
      const Rgb foreground = TextModeRgb(TerminalColour(b & 0x0F));
      const Rgb shownBehind = TextModeRgb(TerminalColour(background));
      SCOPED_TRACE(b);
      ASSERT_EQ(cell.foreground, kDirectColour);
      ASSERT_EQ(cell.background, kDirectColour);
      ASSERT_EQ(cell.foregroundRgb, foreground.red << 16 | foreground.green << 8 | foreground.blue);
      ASSERT_EQ(cell.backgroundRgb,
                shownBehind.red << 16 | shownBehind.green << 8 | shownBehind.blue);
      ASSERT_EQ(cell.blink, (b & 0x80) && blinkEnabled);
      ASSERT_FALSE(cell.bold);
    }
  }
}

TEST(Presenter, TwentyFourBitColourSequences) {
  Rig rig(25, ColourDepth::kDirect);
  Put(rig.console, 1, 1, 0x6E, "Brown");  // yellow on brown
  const std::string frame = rig.Present();
  // Both colours in one sequence, the foreground first.
  EXPECT_NE(frame.find("\x1b[38;2;255;255;85;48;2;170;85;0m"), std::string::npos);
}

TEST(Presenter, MonochromeAttributesFollowTheMonochromeDisplay) {
  Rig rig(25);
  rig.console.colourDisplay = false;
  const struct {
    uint8_t attribute;
    char32_t shown;
    bool bold, underline, blink, reverse;
  } cases[] = {
      {0x07, U'X', false, false, false, false}, {0x0F, U'X', true, false, false, false},
      {0x70, U'X', false, false, false, true},  {0x01, U'X', false, true, false, false},
      {0x09, U'X', true, true, false, false},   {0x87, U'X', false, false, true, false},
      {0x00, U' ', false, false, false, false}, {0x1F, U'X', true, false, false, false},
  };
  unsigned column = 1;
  for (const auto& c : cases) Put(rig.console, column++, 3, c.attribute, "X");
  rig.Present();
  column = 1;
  for (const auto& c : cases) {
    ScreenCell cell = rig.screen.Cell(3, static_cast<int>(column++));
    SCOPED_TRACE(int(c.attribute));
    EXPECT_EQ(cell.character, c.shown);
    EXPECT_EQ(cell.bold, c.bold);
    EXPECT_EQ(cell.underline, c.underline);
    EXPECT_EQ(cell.blink, c.blink);
    EXPECT_EQ(cell.reverse, c.reverse);
    EXPECT_EQ(cell.foreground, kTerminalDefaultColour);
    EXPECT_EQ(cell.background, kTerminalDefaultColour);
  }
}

TEST(Presenter, OutsideUtf8BoxesUseLineDrawingAndTheRestAscii) {
  PresenterSettings settings = Rig::Settings(25, 80, ColourDepth::kSixteen);
  settings.utf8 = false;
  settings.capabilities.lineDrawingOn = "\x1b(0";
  settings.capabilities.lineDrawingOff = "\x1b(B";
  settings.capabilities.lineDrawingMap = "jjkkllmmqqxx";
  Presenter presenter(settings);
  Console console = BlankConsole(25);
  Put(console, 1, 1, 0x07, "\xda\xc4\xbf\xb3\x01\x82\xcd\xc9x");
  std::string frame = presenter.Frame(console);
  VtermScreen screen(25, 80);
  screen.Feed(frame);
  const std::string expected = "┌─┐│oe─┌x";
  EXPECT_EQ(screen.RowText(1).substr(0, expected.size()), expected);
  for (char c : frame) EXPECT_LT(static_cast<uint8_t>(c), 0x80);
}

TEST(Presenter, CursorShowsWhereAndAsTheConsoleSays) {
  Rig rig(25);
  rig.console.cursorShape = {6, 7};
  rig.console.cursorColumn = 12;
  rig.console.cursorRow = 25;
  rig.Present();
  EXPECT_TRUE(rig.screen.cursorVisible());
  EXPECT_EQ(rig.screen.cursorRow(), 25);
  EXPECT_EQ(rig.screen.cursorColumn(), 12);
  EXPECT_EQ(rig.screen.cursorShape(), 2);  // underline
  rig.console.cursorShape = {0, 7};
  rig.Present();
  EXPECT_EQ(rig.screen.cursorShape(), 1);  // block
  rig.console.cursorShape = {14, 0};
  rig.Present();
  EXPECT_FALSE(rig.screen.cursorVisible());
}

TEST(Presenter, BlanksToTheRowEndAreErasedInTheirColour) {
  Rig rig(25);
  Put(rig.console, 1, 4, 0x07, std::string(80, 'x'));
  rig.Present();
  Put(rig.console, 1, 4, 0x1E, "abc" + std::string(77, ' '));
  std::string frame = rig.Present();
  ExpectColourScreen(rig);
  EXPECT_LT(frame.size(), 40u);
}

// A bar's padding inside a row goes out as one erase of the run (and a move
// past it), where the terminal erases in the pen's background.
TEST(Presenter, BlanksInsideARowAreErasedInOneGoWhereTheBackgroundIsKept) {
  for (bool backgroundErase : {true, false}) {
    SCOPED_TRACE(backgroundErase ? "bce" : "no bce");
    Rig rig(25, ColourDepth::kSixteen, backgroundErase);
    Put(rig.console, 1, 1, 0x70,
        "Title" + std::string(40, ' ') + "Section" + std::string(20, ' ') + "<I>nfo");
    std::string frame = rig.Present();
    ExpectColourScreen(rig);
    EXPECT_EQ(frame.find("\x1b[40X") != std::string::npos, backgroundErase);
  }
}

// Whether the frame erases characters or a row's end.
bool Erases(const std::string& frame) {
  for (size_t at = frame.find("\x1b["); at != std::string::npos; at = frame.find("\x1b[", at + 1)) {
    size_t end = frame.find_first_not_of("0123456789;", at + 2);
    if (end != std::string::npos && (frame[end] == 'K' || frame[end] == 'X')) return true;
  }
  return false;
}

// Blanks are erased, to the row's end or inside it, only as far as cells
// differ: a word moved one column over needs its few cells drawn, not an
// erase of the rest of the row; a word blanked out is erased.
TEST(Presenter, BlanksAreErasedOnlyAsFarAsTheyDiffer) {
  for (int columns : {80, 132})
    for (bool backgroundErase : {true, false}) {
      SCOPED_TRACE(std::to_string(columns) + " columns, " + (backgroundErase ? "bce" : "no bce"));
      Rig rig(25, 25, columns, ColourDepth::kSixteen, backgroundErase);
      Put(rig.console, 1, 4, 0x17, "  is" + std::string(76, ' '));
      Put(rig.console, 1, 5, 0x17, "Title" + std::string(40, ' ') + "Section");
      rig.Present();
      Put(rig.console, 1, 4, 0x17, " is ");
      Put(rig.console, 5, 5, 0x17, "d ");
      std::string frame = rig.Present();
      ExpectColourScreen(rig);
      EXPECT_FALSE(Erases(frame)) << frame;
      // Two moves of at most eight bytes and five cells.
      EXPECT_LE(frame.size(), 21u);
      // Eight blanks where a word stood, the cells after it as they were: one
      // erase, with no move past it to pay for, where erasing keeps the
      // background.
      Put(rig.console, 1, 6, 0x17, "Word: whatever stays");
      rig.Present();
      Put(rig.console, 7, 6, 0x17, std::string(8, ' '));
      frame = rig.Present();
      ExpectColourScreen(rig);
      EXPECT_EQ(frame.find("\x1b[8X") != std::string::npos, backgroundErase) << frame;
    }
}

TEST(Presenter, UnderlinedBlanksAreNotErased) {
  Rig rig(25);
  rig.console.colourDisplay = false;
  Put(rig.console, 1, 4, 0x07, std::string(80, 'x'));
  rig.Present();
  Put(rig.console, 1, 4, 0x01, std::string(80, ' '));
  rig.Present();
  for (int column = 1; column <= 80; ++column) {
    EXPECT_TRUE(rig.screen.Cell(4, column).underline) << column;
    EXPECT_EQ(rig.screen.Cell(4, column).character, U' ') << column;
  }
}

TEST(Presenter, ACursorTheEdgeHidAtStartIsNotHiddenAgain) {
  for (bool hiddenAtStart : {true, false}) {
    PresenterSettings settings = Rig::Settings(25, 80, ColourDepth::kSixteen);
    settings.cursorHiddenAtStart = hiddenAtStart;
    Presenter presenter(settings);
    Console console = BlankConsole(25);
    EXPECT_EQ(presenter.Frame(console).find("\x1b[?25l") == std::string::npos, hiddenAtStart);
    presenter.Invalidate();  // the terminal may have shown it meanwhile
    EXPECT_NE(presenter.Frame(console).find("\x1b[?25l"), std::string::npos);
  }
}

TEST(Presenter, InvalidateRepaintsEverything) {
  Rig rig(25);
  PaintTextRows(rig.console, 1, 25);
  rig.Present();
  rig.screen.Feed("\x1b[2J");  // the terminal lost its contents
  rig.presenter.Invalidate();
  rig.Present();
  ExpectColourScreen(rig);
}

// Cell (column, row) of the grid as the terminal should show it, compared
// with the terminal's cell at (terminalColumn, terminalRow).
void ExpectCellShown(const Rig& rig, unsigned column, unsigned row, int terminalColumn,
                     int terminalRow) {
  const ScreenCell cell = rig.screen.Cell(terminalRow, terminalColumn);
  const uint8_t attribute = AttributeAt(rig.console, column, row);
  ASSERT_EQ(cell.character, kCp437ToUnicode[CharAt(rig.console, column, row)])
      << column << "," << row << " on " << terminalColumn << "," << terminalRow;
  ASSERT_EQ(cell.foreground, kTerminalOfPc[attribute & 7] + (attribute & 8));
  ASSERT_EQ(cell.background, kTerminalOfPc[(attribute >> 4) & 7]);
}

void ExpectTerminalBlank(const Rig& rig, int terminalColumn, int terminalRow) {
  const ScreenCell cell = rig.screen.Cell(terminalRow, terminalColumn);
  ASSERT_EQ(cell.character, U' ') << terminalColumn << "," << terminalRow;
  ASSERT_EQ(cell.background, kTerminalDefaultColour) << terminalColumn << "," << terminalRow;
}

// Every row a different colour, trailing blanks included, so that an erase
// or a scroll that reached into a margin would colour it.
void PaintColouredRows(Console& console) {
  for (unsigned row = 1; row <= console.screenRows; ++row) {
    const auto attribute = static_cast<uint8_t>(((row % 7 + 1) << 4) | 0x0F);
    Put(console, 1, row, attribute, "Row " + std::to_string(row) + std::string(70, ' '));
  }
}

// Also where the entry does not claim bce while the terminal erases in the
// pen's colours all the same (tmux, screen and others do).
TEST(Presenter, OnAWiderTerminalTheScreenStandsCentredAndTheMarginsStayTheTerminals) {
  for (const bool entryClaimsErase : {true, false})
    for (int columns : {81, 100, 132}) {
      SCOPED_TRACE(std::to_string(columns) + " columns, bce " +
                   (entryClaimsErase ? "claimed" : "not claimed"));
      const int offset = (columns - 80) / 2;
      Rig rig(20, 20, columns, ColourDepth::kSixteen, entryClaimsErase);
      rig.backgroundErase = true;  // the emulated terminal takes the bytes as they come
      PaintColouredRows(rig.console);
      rig.console.cursorShape = {6, 7};
      rig.console.cursorColumn = 5;
      rig.console.cursorRow = 20;
      rig.Present();
      // Two lines up and one down inside the text rows, then a changed row.
      rig.console.pendingScrolls = {
          {2, 19, ScrollHint::kUp}, {2, 19, ScrollHint::kUp}, {2, 19, ScrollHint::kDown}};
      std::memmove(rig.console.cells.data() + kRowBytes, rig.console.cells.data() + 2 * kRowBytes,
                   17 * kRowBytes);
      Put(rig.console, 1, 19, 0x1E, "new" + std::string(77, ' '));
      rig.Present();
      for (unsigned row = 1; row <= 20; ++row) {
        for (unsigned column = 1; column <= 80; ++column)
          ExpectCellShown(rig, column, row, static_cast<int>(column) + offset,
                          static_cast<int>(row));
        for (int column = 1; column <= offset; ++column)
          ExpectTerminalBlank(rig, column, static_cast<int>(row));
        for (int column = offset + 81; column <= columns; ++column)
          ExpectTerminalBlank(rig, column, static_cast<int>(row));
      }
      EXPECT_EQ(rig.screen.cursorColumn(), 5 + offset);
      EXPECT_EQ(rig.screen.cursorRow(), 20);
    }
}

TEST(Presenter, AGridOfAnotherHeightKeepsItsLastRowAtTheTerminalsBottom) {
  struct Case {
    int terminalRows;
    unsigned topRowsShown;  // grid rows 1..n from the top
  };
  for (const Case& c : {Case{15, 14}, Case{40, 24}, Case{25, 24}}) {
    SCOPED_TRACE(std::to_string(c.terminalRows) + " terminal rows");
    Rig rig(25, 25, 80);
    PaintColouredRows(rig.console);
    rig.console.cursorShape = {6, 7};
    rig.console.cursorColumn = 30;
    rig.console.cursorRow = 25;
    rig.Present();
    rig.Resize(c.terminalRows, 80);
    rig.console.pendingScrolls = {{2, 24, ScrollHint::kUp}};  // from another height: dropped
    rig.Present();
    for (unsigned row = 1; row <= c.topRowsShown; ++row) {
      for (unsigned column = 1; column <= 80; ++column)
        ExpectCellShown(rig, column, row, static_cast<int>(column), static_cast<int>(row));
    }
    for (int row = static_cast<int>(c.topRowsShown) + 1; row < c.terminalRows; ++row) {
      for (int column = 1; column <= 80; ++column) ExpectTerminalBlank(rig, column, row);
    }
    for (unsigned column = 1; column <= 80; ++column)
      ExpectCellShown(rig, column, 25, static_cast<int>(column), c.terminalRows);
    EXPECT_EQ(rig.screen.cursorRow(), c.terminalRows) << "with the row it stands on";
    EXPECT_TRUE(rig.screen.cursorVisible());

    rig.console.cursorRow = 20;  // on a row that is cut away or shown
    rig.Present();
    EXPECT_EQ(rig.screen.cursorVisible(), c.terminalRows > 20);
  }
}

TEST(Presenter, BelowEightyByTenOnlyTheSizeNoticeShows) {
  Rig rig(25);
  PaintColouredRows(rig.console);
  rig.Present();
  rig.Resize(9, 60);
  rig.Present();
  EXPECT_FALSE(rig.screen.cursorVisible());
  std::string notice;
  for (int row = 1; row <= 9; ++row) {
    const std::string text = rig.screen.RowText(row);
    EXPECT_EQ(text.find("Row "), std::string::npos) << "nothing of the grid on row " << row;
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    const size_t last = text.find_last_not_of(' ');
    EXPECT_LE(std::max(first, 59 - last) - std::min(first, 59 - last), 1u) << "centred: " << text;
    notice += text.substr(first, last - first + 1) + " ";
  }
  EXPECT_EQ(notice,
            "The reader needs a terminal of at least 80 x 10; this one is 60 x 9. Make it larger "
            "to go on reading. ");
  EXPECT_EQ(rig.Present(), "") << "the notice is drawn once";
  Put(rig.console, 1, 3, 0x1E, "changed while the notice stands");
  EXPECT_EQ(rig.Present(), "");

  rig.Resize(25, 80);
  rig.Present();
  ExpectColourScreen(rig);
}

}  // namespace
