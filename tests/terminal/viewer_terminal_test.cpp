// The reader end to end on an emulated terminal: the guide's first screens and
// its quitting, and a manuscript bound for the test for the exact page moves,
// the colours, the information box, the colour parameter and other heights.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "harness/bound_reader.h"
#include "harness/built_program.h"
#include "harness/control_sequences.h"
#include "harness/pty_program.h"
#include "harness/reader_dialogues.h"

namespace {

namespace fs = std::filesystem;

const char* const kMenuPrompt = "Use arrow keys or type letters:";

// A reader with 100 lines "Line N abcdefghij" in three sections, bound by
// the binder into the test's own folder once for all tests. Stored without
// fragments, so that what a sideways shift hides does not depend on which
// runs of letters the fragment table holds (a fragment straddling the left
// edge is hidden whole).
std::string TestReader() {
  static ScratchFolder folder("viewer_terminal");
  static const std::string path = [] {
    std::string source =
        "@title Terminal check\n@compressed no\n@info The information box\n@info Second line\n";
    for (int n = 1; n <= 100; ++n) {
      if (n == 1) source += "@section First part\n";
      if (n == 40) source += "@section Second part\n";
      if (n == 70) source += "@section Third part\n";
      source += "Line " + std::to_string(n) + " abcdefghij\n";
    }
    return BindReader(folder.path, "book", source);
  }();
  return path;
}

bool RowHas(const PtyProgram& p, int row, std::string_view text) {
  return p.screen().RowText(row).find(text) != std::string::npos;
}

bool RowStartsWith(const PtyProgram& p, int row, std::string_view text) {
  return p.screen().RowText(row).rfind(text, 0) == 0;
}

// Waits until the first text row starts with `text`.
bool WaitForTop(PtyProgram& p, std::string_view text) {
  return p.WaitUntil([&](const VtermScreen& s) { return s.RowText(2).rfind(text, 0) == 0; });
}

// Types the keys and waits until the first text row starts with `text`.
bool TypeAndExpectTop(PtyProgram& p, std::string_view keys, std::string_view text) {
  p.Type(keys);
  return WaitForTop(p, text);
}

void QuitWithEscAndYes(PtyProgram& p) {
  p.Type(xterm::kEsc);
  ASSERT_TRUE(p.WaitForText("Quit? (Y/N) Y"));
  p.Type("y");
  EXPECT_EQ(p.WaitForExit(), 0);
  EXPECT_FALSE(p.screen().alternateScreen());
  EXPECT_TRUE(p.screen().cursorVisible());
  EXPECT_EQ(p.TerminalModes(), p.TerminalModesAtStart());
}

TEST(ViewerTerminal, GuideOpensOnItsMenuAndEnterShowsThePage) {
  PtyProgram guide({BuiltGuide()});
  ASSERT_TRUE(guide.WaitForText(kMenuPrompt));
  EXPECT_TRUE(guide.screen().alternateScreen());
  EXPECT_TRUE(RowStartsWith(guide, 1, "┌"));
  guide.Type(xterm::kEnter);
  ASSERT_TRUE(guide.WaitForText("<Q>uit"));
  EXPECT_TRUE(RowHas(guide, 1, "<I>nfo, <M>enu"));
  EXPECT_TRUE(RowHas(guide, 25, "PgUp/Dn,Hm,End, <F>ind, <R>epeat,"));
  EXPECT_TRUE(RowStartsWith(guide, 25, " L:"));
  QuitWithEscAndYes(guide);
}

// The glyphs follow the locale variables, not the locales the machine has:
// a UTF-8 locale that is installed nowhere still gets UTF-8 (the frame of
// the guide's menu as box-drawing characters), any other locale plain bytes.
TEST(ViewerTerminal, UnicodeGlyphsWheneverTheLocaleNamesUtf8) {
  const struct {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    bool utf8;
  } cases[] = {
      {"", "", "xx_YY.UTF-8", true},
      {"", "", "en_US.utf8", true},
      {"", "UTF-8", "C", true},
      {"C", "", "en_US.UTF-8", false},
      {"", "", "en_US.ISO-8859-1", false},
      {"", "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("LC_ALL=") + c.lcAll + " LC_CTYPE=" + c.lcCtype + " LANG=" + c.lang);
    PtyProgram guide({BuiltGuide()}, {.environment = {std::string("LC_ALL=") + c.lcAll,
                                                      std::string("LC_CTYPE=") + c.lcCtype,
                                                      std::string("LANG=") + c.lang}});
    ASSERT_TRUE(guide.WaitForText(kMenuPrompt));
    guide.WaitQuiet();
    const bool sentUtf8 = guide.output().find("┌") != std::string::npos;
    const bool sentOnlyAscii = std::all_of(guide.output().begin(), guide.output().end(),
                                           [](char b) { return static_cast<uint8_t>(b) < 0x80; });
    EXPECT_EQ(sentUtf8, c.utf8);
    EXPECT_EQ(sentOnlyAscii, !c.utf8);
    guide.Type(xterm::kEsc);
    ASSERT_TRUE(guide.WaitForText("<Q>uit"));
    guide.Type("q");
    EXPECT_EQ(guide.WaitForExit(), 0);
  }
}

TEST(ViewerTerminal, PageKeysMoveTheText) {
  ASSERT_FALSE(TestReader().empty()) << "the binder could not bind the test manuscript";
  PtyProgram reader({TestReader()});
  ASSERT_TRUE(OpenPage(reader));
  ASSERT_TRUE(WaitForTop(reader, "Line 1 abc"));
  EXPECT_TRUE(RowStartsWith(reader, 24, "Line 23 "));
  EXPECT_TRUE(RowStartsWith(reader, 25, " L:   23  23%"));

  EXPECT_TRUE(TypeAndExpectTop(reader, xterm::kPageDown, "Line 23 "));
  EXPECT_TRUE(TypeAndExpectTop(reader, xterm::kEnd, "Line 78 "));
  EXPECT_TRUE(RowStartsWith(reader, 24, "Line 100 "));
  EXPECT_TRUE(reader.WaitUntil([](const VtermScreen& s) {
    return s.RowText(25).rfind(" L:  100 100%", 0) == 0 &&
           s.RowText(1).find("§-Third part") != std::string::npos;
  }));
  EXPECT_TRUE(TypeAndExpectTop(reader, xterm::kPageUp, "Line 56 "));
  EXPECT_TRUE(TypeAndExpectTop(reader, xterm::kHome, "Line 1 "));
  EXPECT_TRUE(TypeAndExpectTop(reader, xterm::kDown, "Line 2 "));
  EXPECT_TRUE(RowStartsWith(reader, 24, "Line 24 "));
  EXPECT_TRUE(TypeAndExpectTop(reader, xterm::kUp, "Line 1 "));
  EXPECT_TRUE(RowStartsWith(reader, 24, "Line 23 "));
  EXPECT_TRUE(TypeAndExpectTop(reader, xterm::kCtrlPageDown, "Line 78 "));
  EXPECT_TRUE(TypeAndExpectTop(reader, xterm::kCtrlPageUp, "Line 1 "));
  // Sideways: Tab by 8, Shift-Tab back, Right by one; a shifted row starts blank.
  EXPECT_TRUE(TypeAndExpectTop(reader, "\t", " cdefghij"));
  EXPECT_TRUE(TypeAndExpectTop(reader, xterm::kShiftTab, "Line 1 abc"));
  EXPECT_TRUE(TypeAndExpectTop(reader, xterm::kRight, " ne 1 abc"));
  EXPECT_TRUE(TypeAndExpectTop(reader, xterm::kLeft, "Line 1 abc"));
  reader.Type("q");
  EXPECT_EQ(reader.WaitForExit(), 0);
  EXPECT_FALSE(reader.screen().alternateScreen());
  EXPECT_EQ(reader.TerminalModes(), reader.TerminalModesAtStart());
}

// Downs typed in one burst are drawn once, when the last of them is read:
// the burst costs less than two full repaints of the page (End's), where a
// frame a key would cost several times as much.
TEST(ViewerTerminal, ABurstOfDownsIsDrawnOnceItEnds) {
  ASSERT_FALSE(TestReader().empty()) << "the binder could not bind the test manuscript";
  PtyProgram reader({TestReader()});
  ASSERT_TRUE(OpenPage(reader));
  ASSERT_TRUE(WaitForTop(reader, "Line 1 abc"));
  reader.WaitQuiet();
  std::string burst;
  for (int i = 0; i < 60; ++i) burst += xterm::kDown;
  size_t before = reader.output().size();
  ASSERT_TRUE(TypeAndExpectTop(reader, burst, "Line 61 "));
  reader.WaitQuiet();
  size_t burstBytes = reader.output().size() - before;
  before = reader.output().size();
  ASSERT_TRUE(TypeAndExpectTop(reader, xterm::kEnd, "Line 78 "));
  reader.WaitQuiet();
  size_t repaintBytes = reader.output().size() - before;
  EXPECT_LE(burstBytes, 2 * repaintBytes);
  reader.Type("q");
  EXPECT_EQ(reader.WaitForExit(), 0);
}

TEST(ViewerTerminal, AltCChangesTheColours) {
  ASSERT_FALSE(TestReader().empty());
  PtyProgram reader({TestReader()});
  ASSERT_TRUE(OpenPage(reader));
  reader.WaitQuiet();
  const ScreenCell before = reader.screen().Cell(1, 1);
  reader.Type(
      "\x1b"
      "c");  // Alt-C: scheme 0 to 1, the status bars from light to dark grey
  EXPECT_TRUE(reader.WaitUntil(
      [&](const VtermScreen& s) { return s.Cell(1, 1).background != before.background; }));
  EXPECT_TRUE(RowStartsWith(reader, 2, "Line 1 abc")) << "the page is drawn again";
  reader.Type("q");
  EXPECT_EQ(reader.WaitForExit(), 0);
}

TEST(ViewerTerminal, InformationBoxOpensAndAnyKeyClosesIt) {
  ASSERT_FALSE(TestReader().empty());
  PtyProgram reader({TestReader()});
  ASSERT_TRUE(OpenPage(reader));
  reader.WaitQuiet();
  const std::string row8 = reader.screen().RowText(8);
  reader.Type("i");
  ASSERT_TRUE(reader.WaitForText("The information box"));
  EXPECT_TRUE(RowHas(reader, 6, "┌"));
  EXPECT_TRUE(RowHas(reader, 9, "Second line"));
  reader.Type(xterm::kDown);
  EXPECT_TRUE(reader.WaitUntil([&](const VtermScreen& s) { return s.RowText(8) == row8; }));
  EXPECT_FALSE(reader.screen().Contains("The information box"));
  EXPECT_TRUE(RowStartsWith(reader, 2, "Line 1 abc")) << "the key did not move the page";
  QuitWithEscAndYes(reader);
}

TEST(ViewerTerminal, DecliningTheQuitQuestionKeepsReading) {
  ASSERT_FALSE(TestReader().empty());
  PtyProgram reader({TestReader()});
  ASSERT_TRUE(OpenPage(reader));
  reader.Type(xterm::kEsc);
  ASSERT_TRUE(reader.WaitForText("Quit? (Y/N) Y"));
  reader.Type("n");
  EXPECT_TRUE(
      reader.WaitUntil([](const VtermScreen& s) { return s.RowText(25).rfind(" L:", 0) == 0; }));
  EXPECT_TRUE(reader.Running());
  reader.Type("Q");
  EXPECT_EQ(reader.WaitForExit(), 0);
}

TEST(ViewerTerminal, InvalidColourParameterLeavesItsMessage) {
  ASSERT_FALSE(TestReader().empty());
  PtyProgram reader({TestReader(), "19"});
  EXPECT_EQ(reader.WaitForExit(), 0);
  EXPECT_FALSE(reader.screen().alternateScreen());
  EXPECT_TRUE(reader.screen().Contains("Valid colours 0..18"));
  EXPECT_EQ(reader.TerminalModes(), reader.TerminalModesAtStart());
}

TEST(ViewerTerminal, ValidColourParameterSelectsItsScheme) {
  ASSERT_FALSE(TestReader().empty());
  PtyProgram reader({TestReader(), "$A"});  // scheme 10: white text on blue
  ASSERT_TRUE(OpenPage(reader));
  reader.WaitQuiet();
  EXPECT_EQ(reader.screen().Cell(2, 1).background, 4);
  reader.Type("q");
  EXPECT_EQ(reader.WaitForExit(), 0);
}

// Terminal types compiled for the test into a terminfo folder of its own:
// xterm-256color that says in its entry that it takes 24-bit colour.
std::string TestTerminfo() {
  static ScratchFolder folder("viewer_terminfo");
  static const std::string path = [] {
    const fs::path dir = folder.path / "terminfo";
    fs::create_directories(dir);
    const fs::path source = folder.path / "entries.src";
    std::ofstream(source) << "xterm-rgb|xterm with the RGB flag,\n\tRGB, use=xterm-256color,\n"
                             "xterm-tc|xterm with the Tc flag,\n\tTc, use=xterm-256color,\n";
    const std::string command =
        "tic -x -o " + dir.string() + " " + source.string() + " > /dev/null 2>&1";
    return std::system(command.c_str()) == 0 ? dir.string() : std::string();
  }();
  return path;
}

// Where the terminal says it takes 24-bit colour, the page's white on blue
// (scheme 10) arrives as the exact PC colours; elsewhere as colour numbers.
TEST(ViewerTerminal, TwentyFourBitColourWhereTheTerminalSaysSo) {
  ASSERT_FALSE(TestReader().empty());
  ASSERT_FALSE(TestTerminfo().empty()) << "tic could not compile the test's terminal types";
  const struct {
    const char* term;
    std::vector<std::string> environment;
    int background, backgroundRgb, foregroundRgb;
  } cases[] = {
      {"xterm-256color", {}, 4, -1, -1},
      {"xterm-256color", {"COLORTERM=truecolor"}, kDirectColour, 0x0000AA, 0xFFFFFF},
      {"xterm-256color", {"COLORTERM=24bit"}, kDirectColour, 0x0000AA, 0xFFFFFF},
      {"xterm-256color", {"COLORTERM=yes"}, 4, -1, -1},
      {"xterm-rgb", {}, kDirectColour, 0x0000AA, 0xFFFFFF},
      {"xterm-tc", {}, kDirectColour, 0x0000AA, 0xFFFFFF},
      {"xterm-rgb", {"NO_COLOR=1"}, kTerminalDefaultColour, -1, -1},
  };
  for (const auto& c : cases) {
    std::vector<std::string> environment = c.environment;
    environment.push_back("TERMINFO=" + TestTerminfo());
    SCOPED_TRACE(std::string(c.term) + (environment.size() > 1 ? " " + environment[0] : ""));
    PtyProgram reader({TestReader(), "$A"}, {.term = c.term, .environment = environment});
    ASSERT_TRUE(OpenPage(reader));
    reader.WaitQuiet();
    const ScreenCell text = reader.screen().Cell(2, 1);
    EXPECT_EQ(text.background, c.background);
    EXPECT_EQ(text.backgroundRgb, c.backgroundRgb);
    EXPECT_EQ(text.foregroundRgb, c.foregroundRgb);
    reader.Type("q");
    EXPECT_EQ(reader.WaitForExit(), 0);
  }
}

// On the alternate screen the reader asks for the alternate-scroll mode, in
// which the terminal turns the wheel into Up and Down keys (three a notch in
// most terminals) that scroll the page; it asks for no mouse reports, so the
// mouse still selects text. Without an alternate screen it asks for nothing.
TEST(ViewerTerminal, TheWheelScrollsThePageWhereThereIsAnAlternateScreen) {
  ASSERT_FALSE(TestReader().empty());
  for (const char* term : {"xterm-256color", "tmux-256color", "linux"}) {
    SCOPED_TRACE(term);
    const bool alternateScreen = std::string(term) != "linux";
    PtyProgram reader({TestReader()}, {.term = term});
    ASSERT_TRUE(OpenPage(reader));
    const std::map<int, bool> modes = LastPrivateModes(reader.output());
    EXPECT_EQ(modes.count(1007) && modes.at(1007), alternateScreen);
    EXPECT_EQ(reader.screen().mouseMode(), 0);
    std::string notch;
    for (int i = 0; i < 3; ++i) notch += xterm::kDown;
    EXPECT_TRUE(TypeAndExpectTop(reader, notch, "Line 4 "));
    EXPECT_TRUE(TypeAndExpectTop(reader, xterm::kUp, "Line 3 "));
    reader.Type("q");
    EXPECT_EQ(reader.WaitForExit(), 0);
    EXPECT_FALSE(LastPrivateModes(reader.output())[1007]) << "the mode is undone at the end";
  }
}

TEST(ViewerTerminal, PageFollowsTheTerminalHeight) {
  ASSERT_FALSE(TestReader().empty());
  for (int rows : {24, 50}) {
    PtyOptions options;
    options.rows = rows;
    PtyProgram reader({TestReader()}, options);
    ASSERT_TRUE(reader.WaitForText(kMenuPrompt)) << rows;
    EXPECT_TRUE(RowHas(reader, rows - 1, kMenuPrompt)) << rows;
    reader.Type(xterm::kEnter);
    ASSERT_TRUE(reader.WaitUntil([&](const VtermScreen& s) {
      return s.RowText(rows).find("<Q>uit") != std::string::npos;
    })) << rows;
    EXPECT_TRUE(RowStartsWith(reader, rows - 1, "Line " + std::to_string(rows - 2) + " ")) << rows;
    EXPECT_TRUE(
        TypeAndExpectTop(reader, xterm::kPageDown, "Line " + std::to_string(rows - 2) + " "))
        << rows;
    reader.Type("q");
    EXPECT_EQ(reader.WaitForExit(), 0) << rows;
  }
}

}  // namespace
