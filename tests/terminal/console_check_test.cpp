// The terminal edge end to end: the console check program on a pseudo-terminal
// read back through libvterm. Glyphs, colours, every key form, the lone Esc,
// the keyboard break, the ending signals, suspending, and the refusals.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "common/cp437.h"
#include "harness/pty_program.h"

namespace {

// Starts the console check program on a pseudo-terminal and drives it from outside, with typed
// bytes, signals, window sizes and environment values. The results are read from the emulated
// screen, the exit status and the terminal modes. The program runs at its own pace, so a test
// waits for a text on the screen before it types or looks. The number in the program's KEY line
// rises with the events it reads, which tells a fresh answer from an old one.
constexpr char kReady[] = "CONSOLE CHECK";
// The bottom row is drawn last: once it shows, the whole first frame has.
constexpr char kDrawn[] = "BOTTOM ROW";
// The terminal's colour number for each PC colour 0 to 7 (PC 1 is blue).
constexpr int kTerminalOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Every call starts a process of its own, so neither the key count nor the blink setting carries
// over from one test or loop pass to the next.
PtyProgram StartCheck(PtyOptions options = {}) {
  return PtyProgram({CONSOLE_CHECK_PATH}, options);
}

// The chart of all 256 glyphs on rows 2 to 5, 64 to a row.
// The chart from the screen's column 1, which stands `offset` columns in on
// a wider terminal.
void ExpectGlyphChart(const VtermScreen& screen, int offset = 0) {
  for (int b = 0; b < 256; ++b) {
    // Rows and columns count from 1 and the chart begins on row 2: byte 65 is at row 65 / 64 + 2 =
    // 3, column 65 % 64 + 1 = 2.
    ScreenCell cell = screen.Cell(b / 64 + 2, b % 64 + 1 + offset);
    // The assertion leaves this helper at the first wrong byte, so a shifted chart gives one
    // failure instead of hundreds; the calling test goes on.
    ASSERT_EQ(cell.character, kCp437ToUnicode[static_cast<size_t>(b)]) << "byte " << b;
  }
}

TEST(ConsoleCheck, ShowsGlyphsAndColoursAtEachHeight) {
  for (int rows : {25, 24, 50}) {
    SCOPED_TRACE(std::to_string(rows) + " rows");
    PtyProgram check = StartCheck({.rows = rows});
    ASSERT_TRUE(check.WaitForText(kDrawn));
    EXPECT_TRUE(check.screen().alternateScreen());
    ExpectGlyphChart(check.screen());
    for (int c = 0; c < 16; ++c) {
      // Foregrounds 0 to 15 on black, then backgrounds 0 to 15 (bit 7 as
      // the bright background) under bright white.
      ScreenCell fore = check.screen().Cell(6, c + 1);
      ScreenCell back = check.screen().Cell(6, c + 17);
      // The low three bits go through the table and bit 3 adds 8: PC colour 9 has low bits 1,
      // which is terminal colour 4, and so becomes 12.
      EXPECT_EQ(fore.foreground, kTerminalOfPc[c & 7] + (c & 8)) << c;
      EXPECT_EQ(fore.background, 0) << c;
      EXPECT_EQ(back.background, kTerminalOfPc[c & 7] + (c & 8)) << c;
      EXPECT_EQ(back.foreground, 15) << c;
      EXPECT_FALSE(back.blink) << c;
    }
    EXPECT_NE(check.screen().RowText(rows).find("BOTTOM ROW " + std::to_string(rows) + " COLOUR"),
              std::string::npos);
    check.Type("b");  // bit 7 blinks now
    // 98 is the letter b. The program flips the blink setting before it writes this line, so one
    // Present carries both.
    ASSERT_TRUE(check.WaitForText("KEY #1 code=98"));
    // Background 9 stands at column 26. Its top bit now means blinking, which leaves background 1,
    // blue.
    ScreenCell blinking = check.screen().Cell(6, 17 + 9);
    EXPECT_TRUE(blinking.blink);
    EXPECT_EQ(blinking.background, kTerminalOfPc[1]);
    check.Type("q");
    EXPECT_EQ(check.WaitForExit(), 0);
    // Leaving has to undo the whole setup: the modes as they were before the start, and the main
    // screen back without the chart.
    EXPECT_EQ(check.TerminalModes(), check.TerminalModesAtStart());
    EXPECT_FALSE(check.screen().alternateScreen());
    EXPECT_FALSE(check.screen().Contains(kReady));
  }
}

// With extended set, code is the PC's extended key code, such as 72 for Up; otherwise it is the
// character itself, such as 13 for Enter.
struct KeyCase {
  const char* what;
  std::string bytes;
  int code;
  bool extended;
};

// The codes are spelt as numbers, so a wrong entry in the named key table cannot hide here. Alt-C
// is written as two literals because a hex escape takes in every hex digit that follows, and the c
// would become part of it.
const std::vector<KeyCase> kKeys = {
    {"Up", "\x1b[A", 72, true},
    {"Down, application mode", "\x1bOB", 80, true},
    {"Left", "\x1b[D", 75, true},
    {"Right, application mode", "\x1bOC", 77, true},
    {"Home", "\x1b[H", 71, true},
    {"Home, tmux", "\x1b[1~", 71, true},
    {"End", "\x1bOF", 79, true},
    {"End, rxvt", "\x1b[8~", 79, true},
    {"PgUp", "\x1b[5~", 73, true},
    {"PgDn", "\x1b[6~", 81, true},
    {"Ins", "\x1b[2~", 82, true},
    {"Del", "\x1b[3~", 83, true},
    {"Shift-Tab", "\x1b[Z", 15, true},
    {"Ctrl-PgUp", "\x1b[5;5~", 132, true},
    {"Ctrl-PgDn", "\x1b[6;5~", 118, true},
    {"Shift-F3", "\x1b[1;2R", 86, true},
    {"Shift-F3, Linux", "\x1b[25~", 86, true},
    {"F1", "\x1bOP", 59, true},
    {"F1, Linux", "\x1b[[A", 59, true},
    {"F5", "\x1b[15~", 63, true},
    {"F10", "\x1b[21~", 68, true},
    {"Alt-C as Esc prefix",
     "\x1b"
     "c",
     46, true},
    {"Alt-C as meta byte", "\xe3", 46, true},
    {"Backspace", "\x7f", 8, false},
    {"Backspace as BS", "\x08", 8, false},
    {"Enter", "\r", 13, false},
    {"Tab", "\t", 9, false},
    {"Esc alone", "\x1b", 27, false},
    {"a letter", "A", 65, false},
};

TEST(ConsoleCheck, DecodesEachKeyAsTheTerminalSendsIt) {
  PtyProgram check = StartCheck();
  ASSERT_TRUE(check.WaitForText(kReady));
  int count = 0;
  for (const KeyCase& k : kKeys) {
    // The next key is typed after the answer to this one has been waited for. That keeps the lone
    // Esc apart from the A behind it; sent together they would read as Alt-A.
    check.Type(k.bytes);
    // Home comes twice in a row with the same code, and just the count shows that the second was
    // decoded too. A key that decoded into two events would push the count ahead and fail the rows
    // after it.
    std::string expected = "KEY #" + std::to_string(++count) + " code=" + std::to_string(k.code) +
                           " ext=" + (k.extended ? "1" : "0") + " ";
    EXPECT_TRUE(check.WaitForText(expected)) << k.what << ": " << check.screen().RowText(9);
  }
  check.Type("q");
  EXPECT_EQ(check.WaitForExit(), 0);
}

// Waiting for a key blocks: a program that polled in a loop would use
// processor time all the while it sits idle.
TEST(ConsoleCheck, WaitingForAKeyUsesNoProcessorTime) {
  PtyProgram check = StartCheck();
  ASSERT_TRUE(check.WaitForText(kReady));
  // Lets the start-up work finish, so that it does not count as idle time.
  check.WaitQuiet();
  long before = check.ProcessorTicks();
  check.WaitQuiet(1000);  // a second with nothing typed and nothing shown
  long after = check.ProcessorTicks();
  ASSERT_GE(before, 0);
  // A tick is commonly a hundredth of a second, so a busy loop would use about 100 of them here.
  // The two allowed leave room for rounding.
  EXPECT_LE(after - before, 2);
  check.Type("q");
  EXPECT_EQ(check.WaitForExit(), 0);
}

TEST(ConsoleCheck, KeyboardBreakEndsWith255AndGivesTheTerminalBack) {
  PtyProgram check = StartCheck();
  ASSERT_TRUE(check.WaitForText(kReady));
  check.Type(xterm::kCtrlC);
  EXPECT_EQ(check.WaitForExit(), 255);
  EXPECT_EQ(check.TerminalModes(), check.TerminalModesAtStart());
  EXPECT_FALSE(check.screen().alternateScreen());
  EXPECT_TRUE(check.screen().cursorVisible());
  // The text comes from Farewell and must stand on the main screen; on the alternate one it would
  // vanish with it.
  EXPECT_TRUE(check.screen().Contains("^C"));
}

TEST(ConsoleCheck, EndingSignalsRestoreTheTerminalAndExitWith128PlusTheSignal) {
  for (int signal : {SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signal);
    PtyProgram check = StartCheck();
    ASSERT_TRUE(check.WaitForText(kDrawn));
    check.Signal(signal);
    // SIGTERM is 15, for example, and gives 143.
    EXPECT_EQ(check.WaitForExit(), 128 + signal);
    EXPECT_EQ(check.TerminalModes(), check.TerminalModesAtStart());
    EXPECT_FALSE(check.screen().alternateScreen());
  }
}

TEST(ConsoleCheck, CtrlZSuspendsWithTheTerminalGivenBackAndResumesRepainted) {
  PtyProgram check = StartCheck();
  ASSERT_TRUE(check.WaitForText(kDrawn));
  check.Type(xterm::kCtrlZ);
  ASSERT_TRUE(check.WaitForStop());
  // Bytes written just before the stop may still be on their way to the emulated screen.
  check.WaitQuiet();
  EXPECT_EQ(check.TerminalModes(), check.TerminalModesAtStart());
  EXPECT_FALSE(check.screen().alternateScreen());
  check.Signal(SIGCONT);
  // The switch to the alternate screen is waited for first, then the bottom row, so the glyphs are
  // read from the finished repaint.
  ASSERT_TRUE(check.WaitUntil([](const VtermScreen& s) { return s.alternateScreen(); }));
  ASSERT_TRUE(check.WaitForText(kDrawn));
  ExpectGlyphChart(check.screen());
  EXPECT_NE(check.TerminalModes(), check.TerminalModesAtStart());  // raw again
  check.Type("x");
  // The count is still 1: neither Ctrl-Z nor the resume came back from ReadInput as an event, or
  // the number would have moved on.
  EXPECT_TRUE(check.WaitForText("KEY #1 code=120 ext=0"));
  check.Type("q");
  EXPECT_EQ(check.WaitForExit(), 0);
}

TEST(ConsoleCheck, NoColourAndColourlessTerminalsRunAsMonochrome) {
  const struct {
    const char* what;
    std::string term;
    std::vector<std::string> environment;
    const char* display;
  } cases[] = {
      {"NO_COLOR set", "xterm-256color", {"NO_COLOR=1"}, "MONOCHROME"},
      {"NO_COLOR empty", "xterm-256color", {"NO_COLOR="}, "COLOUR"},
      {"terminal without colours", "vt100", {}, "MONOCHROME"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PtyProgram check = StartCheck({.term = c.term, .environment = c.environment});
    // Neither word contains the other, so this wait also tells the two displays apart.
    ASSERT_TRUE(check.WaitForText(c.display));
    if (std::string(c.display) == "MONOCHROME") {
      // Row 7: attributes 07h, 0Fh, 70h, 01h, 09h, 87h, 00h.
      const VtermScreen& s = check.screen();
      EXPECT_EQ(s.Cell(7, 1).foreground, kTerminalDefaultColour);
      EXPECT_TRUE(s.Cell(7, 2).bold);
      EXPECT_TRUE(s.Cell(7, 3).reverse);
      // 01h is blue on a colour display, but underlined on a monochrome one.
      EXPECT_TRUE(s.Cell(7, 4).underline);
      EXPECT_TRUE(s.Cell(7, 6).blink);
      // The program puts an M here as well; attribute 00h hides it, so a blank is shown.
      EXPECT_EQ(s.Cell(7, 7).character, U' ');
    }
    check.Type("q");
    EXPECT_EQ(check.WaitForExit(), 0);
  }
}

TEST(ConsoleCheck, EightColourTerminalShowsBrightForegroundsBold) {
  PtyProgram check = StartCheck({.term = "xterm"});
  ASSERT_TRUE(check.WaitForText(kDrawn));
  ScreenCell yellow = check.screen().Cell(6, 15);  // PC colour 14
  // 14 is 8 + 6: the 6 maps to terminal colour 3, and bold stands in for the 8, since this
  // terminal has no colours above 7.
  EXPECT_EQ(yellow.foreground, 3);
  EXPECT_TRUE(yellow.bold);
  ScreenCell brightBlue = check.screen().Cell(6, 17 + 9);  // background 9 shown as 1
  // Bold cannot brighten a background, so the brightness is dropped and plain blue remains.
  EXPECT_EQ(brightBlue.background, 4);
  check.Type("q");
  EXPECT_EQ(check.WaitForExit(), 0);
}

TEST(ConsoleCheck, LocaleWithoutUtf8GetsAsciiAndLineDrawingOnly) {
  PtyProgram check = StartCheck({.environment = {"LANG=C", "LC_ALL=C"}});
  ASSERT_TRUE(check.WaitForText(kDrawn));
  // Looks at the raw bytes, as UTF-8 would need bytes from 0x80 up for anything beyond ASCII.
  // Without the cast, a signed char would make such bytes negative and let them pass.
  for (char c : check.output()) ASSERT_LT(static_cast<uint8_t>(c), 0x80);
  // The single frame is drawn with the terminal's line-drawing characters.
  EXPECT_EQ(check.screen().Cell(8, 1).character, U'┌');
  EXPECT_EQ(check.screen().Cell(8, 2).character, U'─');
  EXPECT_EQ(check.screen().Cell(2, 2).character, U'o');  // the smiley's stand-in
  check.Type("q");
  EXPECT_EQ(check.WaitForExit(), 0);
}

TEST(ConsoleCheck, RefusesWhatIsNoTerminalTooSmallOrCannotPlaceTheCursor) {
  const struct {
    const char* what;
    PtyOptions options;
    const char* message;
  } cases[] = {
      {"input not a terminal", {.inputFromNull = true}, "standard input is not"},
      {"output not a terminal", {.outputToPipe = true}, "standard output is not"},
      {"too narrow", {.rows = 25, .columns = 79}, "at least 80 columns and 10 rows"},
      {"too short", {.rows = 9, .columns = 100}, "this one has 100 columns and 9 rows"},
      {"a terminal that cannot place the cursor",
       {.term = "dumb"},
       "The terminal type \"dumb\" cannot place the cursor"},
      {"a terminal type terminfo does not know",
       {.term = "no-such-terminal"},
       "The terminal type \"no-such-terminal\" is not known here"},
      {"no terminal type", {.term = ""}, "TERM is not set"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PtyProgram check = StartCheck(c.options);
    // 1 is what main returns when OpenTerminalEdge gives no edge. The checks below make sure that
    // a refusal leaves the terminal as it was.
    EXPECT_EQ(check.WaitForExit(), 1);
    EXPECT_TRUE(check.WaitForText(c.message)) << check.output();
    EXPECT_EQ(check.TerminalModes(), check.TerminalModesAtStart());
    EXPECT_FALSE(check.screen().alternateScreen());
  }
}

TEST(ConsoleCheck, WiderTerminalCentresItsEightyColumns) {
  PtyProgram check = StartCheck({.rows = 30, .columns = 132});
  ASSERT_TRUE(check.WaitForText(kDrawn));
  // 132 - 80 leaves 52 columns, 26 on either side, so the chart starts in column 27.
  ExpectGlyphChart(check.screen(), 26);
  EXPECT_EQ(check.screen().RowText(30).find("BOTTOM ROW 30"), 26u);
  // The outermost and innermost columns of both margins, which span 1 to 26 and 107 to 132.
  for (int column : {1, 26, 107, 132}) {
    for (int row : {1, 6, 30}) {
      ScreenCell margin = check.screen().Cell(row, column);
      EXPECT_EQ(margin.character, U' ') << column << "," << row;
      EXPECT_EQ(margin.background, kTerminalDefaultColour) << column << "," << row;
    }
  }
  check.Type("q");
  EXPECT_EQ(check.WaitForExit(), 0);
}

}  // namespace
