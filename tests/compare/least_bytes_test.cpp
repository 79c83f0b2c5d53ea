// The byte floor on hand-made screens: each case gives the bytes that do the
// move by the shortest way there is, worked out from the xterm sequences,
// and the floor must be their size. Those bytes are fed to libvterm from the
// screen before, after a pen and a cursor place that nothing expects, so a
// case whose bytes would lean on the terminal's state, or would not give the
// screen after, fails too.
#include "bench/compare/least_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/utf8.h"
#include "harness/vterm_screen.h"

namespace {

constexpr int kRows = 6;
constexpr int kColumns = 20;

ScreenCell Pen(int foreground, int background = kTerminalDefaultColour) {
  return ScreenCell{.foreground = foreground, .background = background};
}

ScreenSnapshot BlankScreen(int rows = kRows, int columns = kColumns, ScreenCell blank = {}) {
  return {rows, columns, std::vector<ScreenCell>(static_cast<size_t>(rows * columns), blank)};
}

// `text` written from (row, column) in `pen`.
void Write(ScreenSnapshot& screen, int row, int column, std::string_view text,
           ScreenCell pen = {}) {
  for (char c : text) {
    ScreenCell& cell = screen.At(row, column++);
    cell = pen;
    cell.character = static_cast<unsigned char>(c);
  }
}

ScreenSnapshot WithText(std::initializer_list<std::pair<int, std::string_view>> rows) {
  ScreenSnapshot screen = BlankScreen();
  for (const auto& [row, text] : rows) Write(screen, row, 1, text);
  return screen;
}

// Bytes that draw `screen` cell by cell from any state.
std::string Painting(const ScreenSnapshot& screen) {
  std::string out;
  for (int row = 1; row <= screen.rows; ++row) {
    out += "\x1b[" + std::to_string(row) + "H";
    for (int column = 1; column <= screen.columns; ++column) {
      const ScreenCell& cell = screen.At(row, column);
      out += "\x1b[m" + PenChange(ScreenCell{}, cell) + EncodeUtf8(cell.character);
    }
  }
  return out;
}

std::string RegionSetting(const ScrollRegion& region, int rows) {
  ScrollRegion resolved = Resolved(region, rows);
  return "\x1b[" + std::to_string(resolved.top) + ";" + std::to_string(resolved.bottom) + "r";
}

// Bold, underlined magenta on green, the cursor on the last row: a state no
// shortest move may take for granted.
constexpr std::string_view kStrayState = "\x1b[6;17H\x1b[1;4;35;42m";

// The screen `bytes` leave on a terminal that shows `before`, has `region`
// set, and the stray pen and cursor.
ScreenSnapshot Replayed(const ScreenSnapshot& before, const ScrollRegion& region,
                        std::string_view bytes) {
  VtermScreen terminal(before.rows, before.columns);
  terminal.Feed(Painting(before));
  EXPECT_EQ(terminal.Snapshot(), before) << "the screen before did not show";
  terminal.Feed(RegionSetting(region, before.rows));
  terminal.Feed(kStrayState);
  terminal.Feed(bytes);
  return terminal.Snapshot();
}

struct MoveCase {
  const char* what;
  ScreenSnapshot before, after;
  LeastMove move;
  std::string shortest;  // the bytes of the shortest way
};

std::vector<MoveCase> MoveCases() {
  std::vector<MoveCase> cases;
  auto add = [&cases](const char* what, ScreenSnapshot before, ScreenSnapshot after, LeastMove move,
                      std::string shortest) {
    cases.push_back({what, std::move(before), std::move(after), move, std::move(shortest)});
  };
  auto with = [](ScreenSnapshot screen, auto edit) {
    edit(screen);
    return screen;
  };
  const ScreenSnapshot text = WithText({{2, "hello world"}, {4, "more text"}});
  add("identical screens cost nothing", text, text, {}, "");
  // The cursor and the pen are unknown: a full address, and the plain pen.
  add("one cell in the middle", text, with(text, [](auto& s) { Write(s, 3, 5, "X"); }), {},
      "\x1b[3;5H\x1b[mX");
  // Parameters that default to 1 are left out of the address.
  add("one cell at home", text, with(text, [](auto& s) { Write(s, 1, 1, "X"); }), {},
      "\x1b[H\x1b[mX");
  add("one cell on the first row", text, with(text, [](auto& s) { Write(s, 1, 7, "X"); }), {},
      "\x1b[;7H\x1b[mX");
  add("one cell in the first column", text, with(text, [](auto& s) { Write(s, 5, 1, "X"); }), {},
      "\x1b[5H\x1b[mX");
  // Twelve blanks between the changes: a move by twelve is shorter than
  // sending them, even as an erase and a move.
  add("two changes far apart on a row", text,
      with(text,
           [](auto& s) {
             Write(s, 3, 2, "a");
             Write(s, 3, 15, "b");
           }),
      {}, "\x1b[3;2H\x1b[ma\x1b[12Cb");
  // One unchanged blank between them is sent again: shorter than any move.
  add("two changes with a cell between", text,
      with(text,
           [](auto& s) {
             Write(s, 3, 2, "a");
             Write(s, 3, 4, "b");
           }),
      {}, "\x1b[3;2H\x1b[ma b");
  // After the row's last cell the cursor waits at the row's end: a carriage
  // return and line feeds still find the start of a row further down.
  add("from a row's end to the start of a row further down", text,
      with(text,
           [](auto& s) {
             Write(s, 3, 20, "a");
             Write(s, 5, 1, "b");
           }),
      {}, "\x1b[3;20H\x1b[ma\r\n\nb");
  add("two rows down by line feeds", text,
      with(text,
           [](auto& s) {
             Write(s, 1, 5, "a");
             Write(s, 3, 6, "b");
           }),
      {}, "\x1b[;5H\x1b[ma\n\nb");
  // A line feed at the region's bottom margin would scroll: the row address.
  add("no line feed across the bottom margin", text,
      with(text,
           [](auto& s) {
             Write(s, 1, 5, "a");
             Write(s, 3, 6, "b");
           }),
      {{}, {1, 2}}, "\x1b[;5H\x1b[ma\x1b[3db");
  // The attributes of an unknown pen are unknown too: the reset goes first,
  // as an empty parameter.
  add("a colour change", text, with(text, [](auto& s) { Write(s, 2, 1, "h", Pen(1)); }), {},
      "\x1b[2H\x1b[;31mh");
  add("bold in the terminal's own colours", text,
      with(text,
           [](auto& s) {
             ScreenCell bold;
             bold.bold = true;
             Write(s, 3, 5, "X", bold);
           }),
      {}, "\x1b[3;5H\x1b[;1mX");
  // The blanks from column 7 on end the row: one erase to its end.
  add("a row cut short", text, with(text, [](auto& s) { Write(s, 2, 6, "      "); }), {},
      "\x1b[2;7H\x1b[m\x1b[K");
  const ScreenSnapshot full = WithText({{2, "aaaaaaaaaaaaaaaaaaaa"}});
  // Ten blanks whose row goes on unchanged: erased, and nothing after them
  // needs the cursor.
  add("blanks erased where the change ends", full,
      with(full, [](auto& s) { Write(s, 2, 4, "          "); }), {}, "\x1b[2;4H\x1b[m\x1b[10X");
  // Twelve blanks with cells to draw after them: erased and moved over (an
  // erase to the row's end would take the unchanged cells at its end too).
  add("blanks erased inside a change", full,
      with(full,
           [](auto& s) {
             Write(s, 2, 4, "            ");
             Write(s, 2, 16, "bb");
           }),
      {}, "\x1b[2;4H\x1b[m\x1b[12X\x1b[12Cbb");
  const ScreenSnapshot crowded = WithText({{1, "row one"},
                                           {2, "row two"},
                                           {3, "row three"},
                                           {4, "row four"},
                                           {5, "row five"},
                                           {6, "row six"}});
  // Every row emptied: one clear of the whole screen, wherever the cursor is.
  add("a screen emptied", crowded, BlankScreen(), {}, "\x1b[m\x1b[2J");
  // The rows from the third on emptied: one erase from there to the end.
  add("the lower rows emptied", crowded, WithText({{1, "row one"}, {2, "row two"}}), {},
      "\x1b[3H\x1b[m\x1b[J");
  const ScreenSnapshot page = WithText(
      {{1, "top"}, {2, "line 2"}, {3, "line 3"}, {4, "line 4"}, {5, "line 5"}, {6, "end"}});
  const ScreenSnapshot scrolled = WithText(
      {{1, "top"}, {2, "line 3"}, {3, "line 4"}, {4, "line 5"}, {5, "line 6"}, {6, "end"}});
  // The pen first, so that the row coming in is blank in it; a line feed
  // at the bottom margin scrolls and leaves the cursor at the row's start.
  add("a scroll in the region already set", page, scrolled, {{2, 5, 1}, {2, 5}},
      "\x1b[m\x1b[5H\nline 6");
  add("a scroll that sets its region", page, scrolled, {{2, 5, 1}, {}},
      "\x1b[2;5r\x1b[m\x1b[5H\nline 6");
  const ScreenSnapshot scrolledDown = WithText(
      {{1, "top"}, {2, "line 1"}, {3, "line 2"}, {4, "line 3"}, {5, "line 4"}, {6, "end"}});
  // A reverse index at the top margin scrolls the region down.
  add("a scroll down", page, scrolledDown, {{2, 5, -1}, {2, 5}}, "\x1b[m\x1b[2H\x1bMline 1");
  const ScreenSnapshot scrolledToBlank =
      WithText({{1, "top"}, {2, "line 3"}, {3, "line 4"}, {4, "line 5"}, {6, "end"}});
  // The row that comes in takes the pen in force, which is unknown: it must
  // be set before the scroll.
  add("a scroll that brings in a blank row", page, scrolledToBlank, {{2, 5, 1}, {2, 5}},
      "\x1b[m\x1b[S");
  ScreenSnapshot colouredRow = scrolled;
  Write(colouredRow, 5, 1, std::string(kColumns, ' '), Pen(7, 4));
  Write(colouredRow, 5, 1, "line 6", Pen(7, 4));
  add("a scroll in the text's colours", page, colouredRow, {{2, 5, 1}, {2, 5}},
      "\x1b[;37;44m\x1b[5H\nline 6");
  const ScreenSnapshot letters = WithText({{3, "abcdefghijklmnop"}});
  const ScreenSnapshot lettersLeft = WithText({{3, "bcdefghijklmnop"}});
  // A character deleted at the row's start; the cell that comes in at its
  // end is erased in the plain pen.
  add("a row moved left", letters, lettersLeft, {{}, {}, true}, "\x1b[3H\x1b[m\x1b[P");
  add("a row moved right", lettersLeft, letters, {{}, {}, true}, "\x1b[3H\x1b[@\x1b[ma");
  add("a row moved left where no shift is allowed", letters, lettersLeft, {},
      "\x1b[3H\x1b[mbcdefghijklmnop ");
  return cases;
}

TEST(LeastBytes, HandMadeMovesCostTheirShortestBytes) {
  for (const MoveCase& c : MoveCases()) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Replayed(c.before, c.move.region, c.shortest), c.after)
        << "the case's own bytes do not make the move";
    EXPECT_EQ(LeastBytes(c.before, c.after, c.move), c.shortest.size());
  }
}

TEST(LeastBytes, IsTheSameForAScrollOfNoLines) {
  const ScreenSnapshot before = WithText({{2, "one"}});
  const ScreenSnapshot after = WithText({{2, "two"}});
  const size_t painted = LeastBytes(before, after);
  EXPECT_EQ(LeastBytes(before, after, {{2, 5, 0}, {}}), painted);
}

struct RepaintCase {
  const char* what;
  ScreenSnapshot screen;
  std::string shortest;
};

TEST(LeastRepaintBytes, ClearsInTheCheaperPenAndDrawsTheRest) {
  ScreenSnapshot hello = BlankScreen();
  Write(hello, 1, 1, "hello");
  ScreenSnapshot blueWithText = BlankScreen(kRows, kColumns, Pen(kTerminalDefaultColour, 4));
  Write(blueWithText, 4, 3, "hi", Pen(kTerminalDefaultColour, 4));
  const RepaintCase cases[] = {
      {"a blank screen", BlankScreen(), "\x1b[m\x1b[2J"},
      // The clear does not move the cursor, which is unknown.
      {"a word at home", hello, "\x1b[m\x1b[2J\x1b[Hhello"},
      // Cleared in the blue of all the blanks; the word in the pen it has,
      // which is the blanks' own.
      {"a word on blue", blueWithText, "\x1b[;44m\x1b[2J\x1b[4;3Hhi"},
  };
  const ScreenSnapshot littered = WithText({{1, "old text"}, {5, "more of it"}});
  for (const RepaintCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Replayed(littered, {}, c.shortest), c.screen)
        << "the case's own bytes do not repaint the screen";
    EXPECT_EQ(LeastRepaintBytes(c.screen), c.shortest.size());
  }
}

ScreenCell With(ScreenCell cell, bool ScreenCell::*attribute) {
  cell.*attribute = true;
  return cell;
}

ScreenCell Direct(int rgb) {
  ScreenCell cell;
  cell.foreground = kDirectColour;
  cell.foregroundRgb = rgb;
  return cell;
}

struct PenCase {
  const char* what;
  ScreenCell from, to;
  std::string_view change;
};

const PenCase kPenCases[] = {
    {"the same pen", Pen(1, 4), Pen(1, 4), ""},
    {"a colour of the first eight", {}, Pen(1), "\x1b[31m"},
    {"a bright foreground", {}, Pen(9), "\x1b[91m"},
    {"a bright background", {}, Pen(kTerminalDefaultColour, 12), "\x1b[104m"},
    {"a foreground of the 256", {}, Pen(200), "\x1b[38;5;200m"},
    {"a background of the 256", {}, Pen(kTerminalDefaultColour, 16), "\x1b[48;5;16m"},
    {"one of the 256 to the next", Pen(200), Pen(201), "\x1b[38;5;201m"},
    {"a direct colour", {}, Direct(0x123456), "\x1b[38;2;18;52;86m"},
    {"two attributes on",
     {},
     With(With({}, &ScreenCell::bold), &ScreenCell::underline),
     "\x1b[1;4m"},
    {"one attribute added to another", With({}, &ScreenCell::italic),
     With(With({}, &ScreenCell::italic), &ScreenCell::bold), "\x1b[1m"},
    {"back to the terminal's own", Pen(1, 4), {}, "\x1b[m"},
    {"the blink off, back to plain", With({}, &ScreenCell::blink), {}, "\x1b[m"},
    {"the foreground to the terminal's own", Pen(1, 4), Pen(kTerminalDefaultColour, 4), "\x1b[39m"},
    // The reset and one colour is shorter than both colours.
    {"both colours changed, one to the terminal's own", Pen(9, 4), Pen(7), "\x1b[;37m"},
    {"bold off", With(Pen(1), &ScreenCell::bold), Pen(1), "\x1b[22m"},
    {"reverse off, underline kept",
     With(With(Pen(1), &ScreenCell::underline), &ScreenCell::reverse),
     With(Pen(1), &ScreenCell::underline), "\x1b[27m"},
    {"bold off and underline on", With(Pen(1), &ScreenCell::bold),
     With(Pen(1), &ScreenCell::underline), "\x1b[22;4m"},
    // Two attributes off and a colour: the reset is shorter.
    {"two attributes off and a colour",
     With(With(Pen(1, 4), &ScreenCell::bold), &ScreenCell::underline), Pen(7, 4), "\x1b[;37;44m"},
};

TEST(PenChange, TakesTheShortestForm) {
  for (const PenCase& c : kPenCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PenChange(c.from, c.to), c.change);
  }
}

// Every change between these pens, fed to libvterm after the pen it starts
// from, draws in the pen it goes to.
TEST(PenChange, GivesThePenItNamesFromEveryOther) {
  std::vector<ScreenCell> pens;
  for (const PenCase& c : kPenCases) {
    pens.push_back(c.from);
    pens.push_back(c.to);
  }
  for (const ScreenCell& from : pens) {
    for (ScreenCell to : pens) {
      VtermScreen terminal(2, 4);
      terminal.Feed("\x1b[m" + PenChange(ScreenCell{}, from) + PenChange(from, to) + "X");
      to.character = U'X';
      ASSERT_EQ(terminal.Cell(1, 1), to)
          << PenChange(ScreenCell{}, from) << " then " << PenChange(from, to);
    }
  }
}

}  // namespace
