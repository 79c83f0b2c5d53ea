// Every way out of the reader gives the whole terminal back, on terminals
// with and without an alternate screen: its settings, the screen (the user's
// own again, or blank where the reader drew on it), the scroll region,
// auto-wrap, attributes and character set, the cursor (visible, its shape the
// terminal's own default), the cursor-key and keypad modes, and no mouse or
// scroll mode left on. What the terminal mode sequences cannot show is
// probed the way the next program would find it: by writing to the terminal
// after the reader has ended.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "console/terminal/message_text.h"
#include "harness/bound_reader.h"
#include "harness/control_sequences.h"
#include "harness/pty_program.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 25;
constexpr char kFirstShellLine[] = "$ earlier output";
constexpr char kSecondShellLine[] = "$ book";

// 200 lines "Line N of the book", no sections: the reader opens on its page.
std::string ExitReader() {
  static ScratchFolder folder("terminal_exit");
  static const std::string path = [] {
    std::string source = "@title Exits\n";
    for (int n = 1; n <= 200; ++n) source += "Line " + std::to_string(n) + " of the book\n";
    return BindReader(folder.path, "book", source);
  }();
  return path;
}

struct TerminalKind {
  const char* name;
  const char* term;
  bool alternateScreen;
  bool cursorStyles;  // the entry can set the cursor's shape (Ss)
};

constexpr TerminalKind kTerminals[] = {
    {"Xterm", "xterm-256color", true, true},
    {"Tmux", "tmux-256color", true, true},
    {"LinuxConsole", "linux", false, false},
    {"Vt100", "vt100", false, false},
};

enum class Way {
  kQuit,
  kQuitQuestion,
  kColourMessage,
  kKeyboardBreak,
  kTerminate,
  kHangUp,
  kQuitSignal,
  kEndOfInput,
};

struct ExitPath {
  const char* name;
  Way way;
  int status;
  std::string farewell;  // what stands after the reader has gone
  bool showsCursor;      // the reader showed the cursor before this exit
};

const ExitPath kExits[] = {
    {"Q", Way::kQuit, 0, "", false},
    {"EscY", Way::kQuitQuestion, 0, "", true},
    {"ColourMessage", Way::kColourMessage, 0, "Valid colours 0..18", false},
    {"KeyboardBreak", Way::kKeyboardBreak, 255, "^C", false},
    {"Sigterm", Way::kTerminate, 128 + SIGTERM, "", false},
    {"Sighup", Way::kHangUp, 128 + SIGHUP, "", false},
    {"Sigquit", Way::kQuitSignal, 128 + SIGQUIT, "", false},
    {"EndOfInput", Way::kEndOfInput, 1, "", false},
};

// The page with line `top` first.
bool PageShows(const VtermScreen& s, int top) {
  return s.RowText(2).rfind("Line " + std::to_string(top) + " of the book", 0) == 0 &&
         s.RowText(kRows).find("<Q>uit") != std::string::npos;
}

std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Ends the reader the way the case says; its exit status.
int EndTheReader(PtyProgram& reader, Way way) {
  switch (way) {
    case Way::kQuit:
      reader.Type("q");
      break;
    case Way::kQuitQuestion:
      reader.Type(xterm::kEsc);
      if (!reader.WaitForText("Quit? (Y/N) Y")) return -2;
      reader.Type("y");
      break;
    case Way::kColourMessage:
      break;  // the reader ends by itself
    case Way::kKeyboardBreak:
      reader.Type(xterm::kCtrlC);
      break;
    case Way::kTerminate:
      reader.Signal(SIGTERM);
      break;
    case Way::kHangUp:
      reader.Signal(SIGHUP);
      break;
    case Way::kQuitSignal:
      reader.Signal(SIGQUIT);
      break;
    case Way::kEndOfInput:
      reader.EndInput();
      break;
  }
  const int status = reader.WaitForExit();
  reader.WaitQuiet();
  return status;
}

// The modes a terminal starts in: auto-wrap on and the cursor visible, every
// other private mode (alternate screen, mouse, alternate scroll...) off.
bool DefaultState(int mode) {
  return mode == 7 || mode == 25;
}

// The rows the screen should hold now, from the top; the rest is blank.
std::vector<std::string> ExpectedRows(const TerminalKind& terminal, const ExitPath& exit) {
  std::vector<std::string> rows;
  // The user's screen is back where the reader showed it on an alternate
  // screen, or where it never drew; elsewhere the reader's picture is
  // cleared.
  if (terminal.alternateScreen || exit.way == Way::kColourMessage)
    rows = {kFirstShellLine, kSecondShellLine};
  if (exit.way == Way::kColourMessage) rows.push_back("");  // the message's own empty line
  if (!exit.farewell.empty()) rows.push_back(exit.farewell);
  return rows;
}

void PrintTo(const TerminalKind& terminal, std::ostream* out) {
  *out << terminal.term;
}
void PrintTo(const ExitPath& exit, std::ostream* out) {
  *out << exit.name;
}

class ReaderExit : public testing::TestWithParam<std::tuple<TerminalKind, ExitPath>> {};

TEST_P(ReaderExit, GivesEverythingBack) {
  const auto& [terminal, exit] = GetParam();
  ASSERT_FALSE(ExitReader().empty());
  std::vector<std::string> arguments = {ExitReader()};
  if (exit.way == Way::kColourMessage) arguments.push_back("19");
  PtyProgram reader(arguments, {.rows = kRows,
                                .term = terminal.term,
                                .inputOnOwnTerminal = exit.way == Way::kEndOfInput,
                                .shownBefore = std::string(kFirstShellLine) + "\r\n" +
                                               kSecondShellLine + "\r\n"});
  // Every way out but the colour message leaves from a scrolled page: the
  // Down sets the scroll region to the text rows, which the way out must
  // give back as the whole screen.
  if (exit.way != Way::kColourMessage) {
    ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return PageShows(s, 1); }));
    reader.Type(xterm::kDown);
    ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return PageShows(s, 2); }));
  }
  EXPECT_EQ(EndTheReader(reader, exit.way), exit.status);

  // The settings (after the end of input: those of the terminal the reader
  // showed its page on; the input terminal has gone).
  EXPECT_EQ(reader.TerminalModes(), reader.TerminalModesAtStart());
  VtermScreen& screen = const_cast<VtermScreen&>(reader.screen());
  EXPECT_FALSE(screen.alternateScreen());
  EXPECT_TRUE(screen.cursorVisible());
  EXPECT_EQ(screen.mouseMode(), 0);
  EXPECT_EQ(screen.KeyBytes(VTERM_KEY_UP), "\x1b[A");
  EXPECT_EQ(screen.KeyBytes(VTERM_KEY_KP_5), "5");
  for (const auto& [mode, on] : LastPrivateModes(reader.output()))
    EXPECT_EQ(on, DefaultState(mode)) << "private mode " << mode;
  EXPECT_EQ(LastCursorStyle(reader.output()), exit.showsCursor && terminal.cursorStyles ? 0 : -1)
      << "the cursor's shape, set back to the terminal's default only where it was changed";

  // The screen, and the cursor on the line after the last one shown.
  const std::vector<std::string> rows = ExpectedRows(terminal, exit);
  for (int row = 1; row <= kRows; ++row) {
    const size_t index = static_cast<size_t>(row - 1);
    EXPECT_EQ(Trimmed(screen.RowText(row)), index < rows.size() ? rows[index] : "")
        << "row " << row;
  }
  EXPECT_EQ(screen.cursorRow(), static_cast<int>(rows.size()) + 1);
  EXPECT_EQ(screen.cursorColumn(), 1);

  // What the next program finds: plain attributes and characters where the
  // cursor stands, the whole screen scrolling at its bottom line, and long
  // lines wrapping.
  const int probeRow = screen.cursorRow();
  reader.ShowOnTerminal("Xq");
  const ScreenCell plain = screen.Cell(probeRow, 1);
  EXPECT_EQ(plain.character, U'X');
  EXPECT_EQ(plain.foreground, kTerminalDefaultColour);
  EXPECT_EQ(plain.background, kTerminalDefaultColour);
  EXPECT_FALSE(plain.bold || plain.underline || plain.blink || plain.reverse);
  EXPECT_EQ(screen.Cell(probeRow, 2).character, U'q') << "the line-drawing set is left on";
  reader.ShowOnTerminal("\x1b[2;1HSECOND\x1b[25;1H\n");
  EXPECT_EQ(Trimmed(screen.RowText(1)), "SECOND") << "the scroll region is not the whole screen";
  reader.ShowOnTerminal("\x1b[24;1H" + std::string(81, 'w'));
  EXPECT_EQ(screen.Cell(25, 1).character, U'w') << "auto-wrap is off";
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayOut, ReaderExit,
    testing::Combine(testing::ValuesIn(kTerminals), testing::ValuesIn(kExits)),
    [](const testing::TestParamInfo<std::tuple<TerminalKind, ExitPath>>& param_info) {
      return std::string(std::get<0>(param_info.param).name) + "_" +
             std::get<1>(param_info.param).name;
    });

// A terminal the reader cannot draw a page on is refused before anything is
// changed: one message on the user's screen, status 1.
TEST(ReaderRefusal, TerminalsThatCannotShowAPage) {
  ASSERT_FALSE(ExitReader().empty());
  const struct {
    const char* term;
    int rows;
    const char* message;
  } cases[] = {
      {"dumb", kRows, "reader: The terminal type \"dumb\" cannot place the cursor"},
      {"no-such-terminal", kRows, "reader: The terminal type \"no-such-terminal\" is not known"},
      // The user's TERM is shown with its controls named, never sent raw.
      {"\x1b]0;PWN\a\x1b[2J\xC2\x9B"
       "31m",
       kRows, "reader: The terminal type \"U+001B]0;PWNU+0007U+001B[2JU+009B31m\" is not known"},
      {"xterm-256color", 9, "reader: The reader needs a terminal of at least 80 columns"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ShownInMessage(c.term));
    PtyProgram reader({ExitReader()}, {.rows = c.rows, .term = c.term});
    EXPECT_EQ(reader.WaitForExit(), 1);
    reader.WaitQuiet();
    EXPECT_EQ(reader.output().rfind(c.message, 0), 0u) << reader.output();
    EXPECT_EQ(reader.output().find('\x1b'), std::string::npos) << "the terminal was changed";
    EXPECT_EQ(reader.TerminalModes(), reader.TerminalModesAtStart());
  }
}

// A terminal that reports no size (0 x 0) is taken at the size COLUMNS and
// LINES give; values that are no size are refused with a message naming the
// variable, before anything is changed, never an abort or a huge screen.
TEST(ReaderRefusal, ATerminalWithoutASizeTakesTheVariablesWithRangeChecks) {
  ASSERT_FALSE(ExitReader().empty());
  const struct {
    const char* columns;
    const char* lines;
    const char* message;  // empty: the page shows
  } cases[] = {
      {"100", "30", ""},
      {"-1", "25", "reader: The terminal reports no size, and COLUMNS (\"-1\") is not a number"},
      {"2147483648", "25", "reader: The terminal reports no size, and COLUMNS"},
      {"4294967376", "25", "reader: The terminal reports no size, and COLUMNS (\"4294967376\")"},
      {"100000000", "25", "reader: The terminal reports no size, and COLUMNS"},
      {"100", "junk", "reader: The terminal reports no size, and LINES (\"junk\")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("COLUMNS=") + c.columns + " LINES=" + c.lines);
    PtyProgram reader({ExitReader()}, {.rows = 30,
                                       .columns = 100,
                                       .reportsNoSize = true,
                                       .environment = {std::string("COLUMNS=") + c.columns,
                                                       std::string("LINES=") + c.lines}});
    if (*c.message == 0) {
      ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) {
        return s.RowText(2).rfind(std::string(10, ' ') + "Line 1 of the book", 0) == 0 &&
               s.RowText(30).find("<Q>uit") != std::string::npos;
      })) << "the page, centred in 100 columns, on 30 rows";
      reader.Type("q");
      EXPECT_EQ(reader.WaitForExit(), 0);
    } else {
      EXPECT_EQ(reader.WaitForExit(), 1);
      reader.WaitQuiet();
      EXPECT_EQ(reader.output().rfind(c.message, 0), 0u) << reader.output();
      EXPECT_EQ(reader.output().find('\x1b'), std::string::npos) << "the terminal was changed";
    }
    EXPECT_EQ(reader.TerminalModes(), reader.TerminalModesAtStart());
  }
}

}  // namespace
