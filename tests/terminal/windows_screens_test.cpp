// The Windows book beside the Linux one. Both are bound from the guide in
// one run of the binder with --for all, so they carry one image stored with
// one fragment table; the Windows book runs under wine on a pseudo-terminal
// of the same size. wine's console draws the console's cells on the terminal
// it was started on, so the same keys must give the same screens, cell by
// cell: characters, colours, emphasis and the cursor. Without colours
// (NO_COLOR) the console's white and black on light grey stand for the
// terminal's bold and reverse.
//
// What wine cannot show is left out here and named where it is: it sends no
// resize to a console program, it does not give back the screen that was
// there before the reader started, and it loses keys typed before its
// console is up, so every case waits for the first screen before its keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "harness/bound_reader.h"
#include "harness/built_program.h"
#include "harness/program_emulator.h"
#include "harness/pty_program.h"

namespace {

namespace fs = std::filesystem;

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Described(const ScreenCell& cell) {
  std::ostringstream out;
  out << "U+" << std::hex << static_cast<unsigned>(cell.character) << std::dec << " colours "
      << cell.foreground << "/" << cell.background << (cell.bold ? " bold" : "")
      << (cell.underline ? " underline" : "") << (cell.italic ? " italic" : "")
      << (cell.reverse ? " reverse" : "") << (cell.blink ? " blink" : "");
  return out.str();
}

constexpr int kBlack = 0, kLightGrey = 7, kWhite = 15;

// A cell as wine's console tells them apart: it leaves a black background
// as the terminal's default where the one before was so, and writes light
// grey on it, the PC's plain attribute, as the default colours.
ScreenCell AsWineShows(ScreenCell cell) {
  if (cell.background == kBlack) cell.background = kTerminalDefaultColour;
  if (cell.foreground == kLightGrey && cell.background == kTerminalDefaultColour)
    cell.foreground = kTerminalDefaultColour;
  return cell;
}

// A monochrome cell of the Linux reader (NO_COLOR: the terminal's own
// colours, bold and reverse) in the console colours that stand for them,
// since a console has only colours: bold is white, reverse black on light
// grey.
ScreenCell InConsoleColours(ScreenCell cell) {
  if (cell.foreground != kTerminalDefaultColour || cell.background != kTerminalDefaultColour)
    return cell;
  if (cell.reverse) {
    cell.foreground = kBlack;
    cell.background = kLightGrey;
  } else if (cell.bold) {
    cell.foreground = kWhite;
  }
  cell.reverse = cell.bold = false;
  return cell;
}

// The cells where the two screens differ, at most `most` of them, one a line.
std::string Differences(const ScreenSnapshot& onLinux, const ScreenSnapshot& onWindows,
                        bool monochrome, int most = 8) {
  if (onLinux.rows != onWindows.rows || onLinux.columns != onWindows.columns) return "sizes differ";
  std::string found;
  int count = 0;
  for (int row = 1; row <= onLinux.rows; ++row) {
    for (int column = 1; column <= onLinux.columns; ++column) {
      const ScreenCell& linuxCell = onLinux.At(row, column);
      if (AsWineShows(monochrome ? InConsoleColours(linuxCell) : linuxCell) ==
          AsWineShows(onWindows.At(row, column)))
        continue;
      if (++count <= most)
        found += "  row " + std::to_string(row) + " column " + std::to_string(column) + ": Linux " +
                 Described(onLinux.At(row, column)) + ", Windows " +
                 Described(onWindows.At(row, column)) + "\n";
    }
  }
  if (count > most) found += "  and " + std::to_string(count - most) + " more cells\n";
  return found;
}

bool SameText(const VtermScreen& a, const VtermScreen& b) {
  for (int row = 1; row <= a.rows(); ++row)
    if (a.RowText(row) != b.RowText(row)) return false;
  return true;
}

std::string Rows(const VtermScreen& screen) {
  std::string rows;
  for (int row = 1; row <= screen.rows(); ++row) rows += "  |" + screen.RowText(row) + "|\n";
  return rows;
}

// One step of a case: the keys, typed in one write to both readers.
struct Step {
  const char* name;
  std::string keys;
};

struct ScreenCase {
  const char* name;
  int rows;
  int columns;
  std::vector<Step> steps;
  bool monochrome = false;  // NO_COLOR set for both
};

// The guide bound once for every machine, and a folder for each reader to
// run in, so that a file sent with T lands beside its own reader.
struct Books {
  fs::path folder;
  std::string onLinux;
  std::string onWindows;
};

class WindowsScreens : public testing::Test {
 protected:
  // Why the Windows book cannot run here, or empty when it can.
  static std::string SkipReason() {
    if (!fs::exists(BuiltProgram("bin/windows-x86_64/reader.exe")))
      return "this build made no Windows stub (a sanitizer or fuzzing build makes none; a normal "
             "one needs x86_64-w64-mingw32-g++-posix, which scripts/ensure-packages.sh "
             "--with-cross installs)";
    if (!EmulatorInstalled("wine"))
      return "wine is not installed, so the Windows book cannot run here "
             "(scripts/ensure-packages.sh --with-cross installs it)";
    return "";
  }

  static void SetUpTestSuite() {
    if (!SkipReason().empty()) return;
    scratch_ = new ScratchFolder("winscr");
    books_.folder = scratch_->path;
    const std::string stem = (books_.folder / "guide").string();
    // Each book is bound by itself rather than with --for all, which would
    // also need the arm64 stub, a build without an arm64 sysroot lacks. The
    // two binds train the same table and make the same image: the table is
    // the same on any run, machine and number of threads.
    const std::string guide = ReaderSourceDir() + "/manuscripts/guide.md";
    books_.onLinux = stem + "-linux-x86_64";
    books_.onWindows = stem + ".exe";
    bindStatus_ = RunProgram(
        {BuiltProgram("bin/binder"), guide, "-o", books_.onLinux, "--for", "linux-x86_64"});
    if (bindStatus_ == 0)
      bindStatus_ = RunProgram(
          {BuiltProgram("bin/binder"), guide, "-o", books_.onWindows, "--for", "windows-x86_64"});
    fs::create_directory(books_.folder / "linux");
    fs::create_directory(books_.folder / "windows");
  }
  static void TearDownTestSuite() {
    delete scratch_;
    scratch_ = nullptr;
  }

  void SetUp() override {
    const std::string reason = SkipReason();
    if (!reason.empty()) GTEST_SKIP() << reason;
    ASSERT_EQ(bindStatus_, 0) << "the binder could not bind the guide for both machines";
    ASSERT_TRUE(fs::exists(books_.onLinux) && fs::exists(books_.onWindows));
  }

  static std::string ReaderSourceDir() {
    const char* root = std::getenv("READER_SOURCE_DIR");
    return root ? root : ".";
  }

  static PtyOptions OptionsFor(const ScreenCase& c, const char* folder) {
    return {.rows = c.rows,
            .columns = c.columns,
            .environment = {c.monochrome ? "NO_COLOR=1" : "NO_COLOR="},
            .workingDirectory = (books_.folder / folder).string()};
  }

  // Waits for the Linux reader's screen to settle and for wine's to show the
  // same text, then holds them side by side cell by cell.
  static void ExpectSameScreen(PtyProgram& onLinux, PtyProgram& onWindows, const char* step,
                               bool monochrome = false) {
    onLinux.WaitQuiet();
    const bool sameText = onWindows.WaitUntil(
        [&](const VtermScreen& shown) { return SameText(onLinux.screen(), shown); });
    onWindows.WaitQuiet();
    ASSERT_TRUE(sameText) << "after " << step << ", Linux shows\n"
                          << Rows(onLinux.screen()) << "and Windows\n"
                          << Rows(onWindows.screen());
    EXPECT_EQ(Differences(onLinux.screen().Snapshot(), onWindows.screen().Snapshot(), monochrome),
              "")
        << "after " << step;
    EXPECT_EQ(onWindows.screen().cursorVisible(), onLinux.screen().cursorVisible())
        << "after " << step;
    if (onLinux.screen().cursorVisible()) {
      EXPECT_EQ(onWindows.screen().cursorRow(), onLinux.screen().cursorRow()) << "after " << step;
      EXPECT_EQ(onWindows.screen().cursorColumn(), onLinux.screen().cursorColumn())
          << "after " << step;
    }
  }

  static void ExpectSameScreens(const ScreenCase& c) {
    SCOPED_TRACE(c.name);
    PtyProgram onLinux({books_.onLinux}, OptionsFor(c, "linux"));
    PtyProgram onWindows({books_.onWindows}, OptionsFor(c, "windows"));
    // Keys typed before wine's console is up are lost: nothing is typed
    // before the first screen is there.
    ExpectSameScreen(onLinux, onWindows, "the start", c.monochrome);
    TypeSteps(c.steps, onLinux, onWindows, c.monochrome);
  }

  // Each step must show something new on the Linux reader, or the two
  // screens' likeness would prove nothing about it.
  static void TypeSteps(const std::vector<Step>& steps, PtyProgram& onLinux, PtyProgram& onWindows,
                        bool monochrome = false) {
    for (const Step& step : steps) {
      const ScreenSnapshot before = onLinux.screen().Snapshot();
      onLinux.Type(step.keys);
      onWindows.Type(step.keys);
      ExpectSameScreen(onLinux, onWindows, step.name, monochrome);
      if (testing::Test::HasFatalFailure()) return;
      EXPECT_NE(onLinux.screen().Snapshot(), before) << step.name << " changed nothing";
    }
  }

  static inline ScratchFolder* scratch_ = nullptr;
  static inline Books books_;
  static inline int bindStatus_ = -1;
};

TEST_F(WindowsScreens, OpeningPagingAndTheMenuShowWhatTheLinuxReaderShows) {
  const ScreenCase cases[] = {
      {"80 x 25",
       25,
       80,
       {{"Enter", "\r"},
        {"PgDn", std::string(xterm::kPageDown)},
        {"Down", std::string(xterm::kDown)},
        {"Space", " "},
        {"End", std::string(xterm::kEnd)},
        {"Up", std::string(xterm::kUp)},
        {"PgUp", std::string(xterm::kPageUp)},
        {"Home", std::string(xterm::kHome)},
        {"Right", std::string(xterm::kRight)},
        {"Tab", "\t"},
        {"Shift-Tab", std::string(xterm::kShiftTab)},
        {"Left", std::string(xterm::kLeft)},
        {"M", "m"},
        {"Down in the menu", std::string(xterm::kDown)},
        {"a first letter in the menu", "f"},
        {"Enter on the entry", "\r"},
        {"I", "i"},
        {"Esc at the information box", std::string(xterm::kEsc)},
        {"Alt-C",
         "\x1b"
         "c"}}},
      // Taller and wider: the page takes every row, the 80 columns stand
      // centred.
      {"100 x 40",
       40,
       100,
       {{"Enter", "\r"},
        {"PgDn", std::string(xterm::kPageDown)},
        {"End", std::string(xterm::kEnd)}}},
      // NO_COLOR: the monochrome display on both.
      {"NO_COLOR",
       25,
       80,
       {{"Enter", "\r"}, {"F", "f"}, {"the text", "binder"}, {"Enter", "\r"}, {"G", "g"}},
       true},
  };
  for (const ScreenCase& c : cases) ExpectSameScreens(c);
}

TEST_F(WindowsScreens, FindAndRepeatShowWhatTheLinuxReaderShows) {
  ExpectSameScreens({"find",
                     25,
                     80,
                     {{"Enter", "\r"},
                      {"F", "f"},
                      {"the text", "binder"},
                      {"Enter", "\r"},
                      {"G", "g"},
                      {"R", "r"},
                      {"R again", "r"},
                      {"F for a word found nowhere", "f"},
                      {"the text over the last", "\x7f\x7f\x7f\x7f\x7f\x7fqqzzxq\r"},
                      {"L", "l"}}});
}

// T writes the same bytes on both machines: code page 437 with CR LF line
// ends, whatever the machine's own line end is.
TEST_F(WindowsScreens, SendingToAFileShowsTheSameScreensAndWritesTheSameBytes) {
  ExpectSameScreens(
      {"send",
       25,
       80,
       {{"Enter", "\r"}, {"T", "t"}, {"W", "w"}, {"the name", "sent.txt"}, {"Enter", "\r"}}});
  const std::string onLinux = FileBytes(books_.folder / "linux" / "sent.txt");
  const std::string onWindows = FileBytes(books_.folder / "windows" / "sent.txt");
  ASSERT_GT(onLinux.size(), 1000u);
  EXPECT_EQ(onLinux.substr(0, 4), "\r\n\r\n");
  EXPECT_TRUE(onWindows == onLinux) << "the Windows book wrote " << onWindows.size()
                                    << " bytes, the Linux book " << onLinux.size();
}

// The screen's rows joined, each run of blanks one blank: a message that
// the terminal wrapped reads as one line.
std::string JoinedText(const VtermScreen& screen) {
  std::string joined;
  for (int row = 1; row <= screen.rows(); ++row) {
    for (char c : screen.RowText(row)) {
      if (c != ' ' || (!joined.empty() && joined.back() != ' ')) joined += c;
    }
  }
  return joined;
}

// A console window below 80 x 10 is refused at the start as a terminal
// is: status 1, what the reader needs and what the window has, the
// terminal's settings given back. (A window made smaller later shows the
// size notice instead, but wine tells a console program of no new size, so
// that is not seen here.)
TEST_F(WindowsScreens, AConsoleTooSmallIsRefusedAsATerminalTooSmallIs) {
  const struct { int rows, columns; } sizes[] = {{25, 79}, {9, 80}};
  for (const auto& size : sizes) {
    const std::string expected = "at least 80 columns and 10 rows; this one has " +
                                 std::to_string(size.columns) + " columns and " +
                                 std::to_string(size.rows) + " rows.";
    SCOPED_TRACE(expected);
    for (const std::string& book : {books_.onLinux, books_.onWindows}) {
      PtyProgram reader({book}, {.rows = size.rows, .columns = size.columns});
      EXPECT_EQ(reader.WaitForExit(), 1) << book;
      EXPECT_NE(JoinedText(reader.screen()).find(expected), std::string::npos)
          << book << " shows\n"
          << Rows(reader.screen());
      EXPECT_EQ(reader.TerminalModes(), reader.TerminalModesAtStart()) << book;
    }
  }
}

// wine's console keeps the size it started with: it sends the program no
// new size when its terminal changes. Should a later wine send one, the
// screens are held side by side as after any key.
TEST_F(WindowsScreens, ANewTerminalSizeIsFollowedWhereWineTellsOfIt) {
  const ScreenCase c{"resize", 25, 80, {{"Enter", "\r"}}};
  PtyProgram onLinux({books_.onLinux}, OptionsFor(c, "linux"));
  PtyProgram onWindows({books_.onWindows}, OptionsFor(c, "windows"));
  ExpectSameScreen(onLinux, onWindows, "the start");
  TypeSteps(c.steps, onLinux, onWindows);
  onLinux.Resize(30, 80);
  onWindows.Resize(30, 80);
  ASSERT_TRUE(
      onLinux.WaitUntil([](const VtermScreen& s) { return s.RowText(30).rfind(" L:", 0) == 0; }));
  onLinux.WaitQuiet();
  constexpr int kWaitForWineMs = 3000;
  if (!onWindows.WaitUntil(
          [&](const VtermScreen& shown) { return SameText(onLinux.screen(), shown); },
          kWaitForWineMs)) {
    GTEST_SKIP() << "wine sends a console program no new size when its terminal changes "
                    "(no WINDOW_BUFFER_SIZE_EVENT): the Windows book keeps 25 rows";
  }
  ExpectSameScreen(onLinux, onWindows, "the terminal grown to 30 rows");
}

// Both quit with status 0 and give the terminal's settings back. The screen
// that was there before is not compared: the Linux reader brings it back,
// wine leaves its console's last picture on the terminal.
TEST_F(WindowsScreens, QuittingEndsBothAndGivesTheTerminalBack) {
  const struct {
    const char* name;
    std::vector<Step> steps;
    std::string last;
  } ways[] = {
      {"Q", {{"Enter", "\r"}}, "q"},
      {"Esc, then Y", {{"Enter", "\r"}, {"Esc", std::string(xterm::kEsc)}}, "y"},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    const ScreenCase c{way.name, 25, 80, way.steps};
    PtyProgram onLinux({books_.onLinux}, OptionsFor(c, "linux"));
    PtyProgram onWindows({books_.onWindows}, OptionsFor(c, "windows"));
    ExpectSameScreen(onLinux, onWindows, "the start");
    TypeSteps(c.steps, onLinux, onWindows);
    onLinux.Type(way.last);
    onWindows.Type(way.last);
    EXPECT_EQ(onLinux.WaitForExit(), 0);
    EXPECT_EQ(onWindows.WaitForExit(), 0);
    EXPECT_EQ(onWindows.TerminalModes(), onWindows.TerminalModesAtStart());
    EXPECT_EQ(onLinux.TerminalModes(), onLinux.TerminalModesAtStart());
  }
}

}  // namespace
