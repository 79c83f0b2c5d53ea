// The presenter's frames fed to an emulated terminal must rebuild the grid:
// characters as code page 437 glyphs, attributes as colours and flags, on a
// first frame, on changed frames and across scrolls.
#include "console/terminal/presenter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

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

struct Rig {
  explicit Rig(uint8_t rows, ColourDepth depth = ColourDepth::kSixteen)
      : Rig(rows, rows, 80, depth) {}
  // A grid of `rows` on a terminal of its own size.
  Rig(uint8_t rows, int terminalRows, int terminalColumns,
      ColourDepth depth = ColourDepth::kSixteen)
      : console(BlankConsole(rows)),
        presenter(Settings(terminalRows, terminalColumns, depth)),
        screen(terminalRows, terminalColumns) {}

  static PresenterSettings Settings(int rows, int columns, ColourDepth depth) {
    PresenterSettings settings;
    settings.capabilities = XtermCapabilities();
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
    screen.Feed(frame);
    return frame;
  }

  Console console;
  Presenter presenter;
  VtermScreen screen;
};

// Every cell's character is its code page 437 glyph and, on a 16-colour
// terminal, its colours those of its attribute.
void ExpectColourScreen(const Rig& rig) {
  const Console& console = rig.console;
  for (unsigned row = 1; row <= console.screenRows; ++row) {
    for (unsigned column = 1; column <= 80; ++column) {
      ScreenCell cell = rig.screen.Cell(row, column);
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
  Rig rig(25);
  PaintTextRows(rig.console, 2, 24);
  rig.Present();
  for (int i = 0; i < 3; ++i) MoveRows(rig.console, {2, 24, ScrollHint::kUp});
  std::string frame = rig.Present();
  ExpectColourScreen(rig);
  EXPECT_NE(frame.find("\x1b[3S"), std::string::npos);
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
    ScreenCell cell = rig.screen.Cell(1, column++);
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
      const ScreenCell cell = rig.screen.Cell(b / 64 + 2, b % 64 + 1);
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
  EXPECT_NE(frame.find("\x1b[38;2;255;255;85m"), std::string::npos);
  EXPECT_NE(frame.find("\x1b[48;2;170;85;0m"), std::string::npos);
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
    ScreenCell cell = rig.screen.Cell(3, column++);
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

TEST(Presenter, OnAWiderTerminalTheScreenStandsCentredAndTheMarginsStayTheTerminals) {
  for (int columns : {81, 100, 132}) {
    SCOPED_TRACE(std::to_string(columns) + " columns");
    const int offset = (columns - 80) / 2;
    Rig rig(20, 20, columns);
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
        ExpectCellShown(rig, column, row, static_cast<int>(column) + offset, static_cast<int>(row));
      for (int column = 1; column <= offset; ++column) ExpectTerminalBlank(rig, column, row);
      for (int column = offset + 81; column <= columns; ++column)
        ExpectTerminalBlank(rig, column, row);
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
