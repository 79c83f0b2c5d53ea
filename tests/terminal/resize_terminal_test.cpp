// The reader on an emulated terminal that changes size under it: the harness
// sets the pseudo-terminal's size (the kernel and the harness send SIGWINCH)
// and reads the screen back. The page follows at once, a command on the
// screen keeps a clean picture within the new size until it ends, a terminal
// below 80 by 10 shows a notice until it is large enough again, a wider one
// has the 80 columns centred, and Ctrl-L draws everything again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "common/utf8.h"
#include "harness/bound_reader.h"
#include "harness/pty_program.h"

namespace {

namespace fs = std::filesystem;

const char* const kMenuPrompt = "Use arrow keys or type letters:";

// The test's own folder: the bound reader and the file its printer writes.
ScratchFolder& Folder() {
  static ScratchFolder folder("resize_terminal");
  return folder;
}

fs::path PrinterFile() {
  return Folder().path / "printer.out";
}

// 100 lines "Line N abcdefghij" in three sections, an information box, both
// output commands, the printer writing into the test's folder; bound once.
std::string TestReader() {
  static const std::string path = [] {
    std::string source =
        "@title Resize check\n@compressed no\n@output both\n"
        "@info The information box\n@info Second line\n";
    for (int n = 1; n <= 100; ++n) {
      if (n == 1) source += "@section First part\n";
      if (n == 40) source += "@section Second part\n";
      if (n == 70) source += "@section Third part\n";
      source += "Line " + std::to_string(n) + " abcdefghij\n";
    }
    std::ofstream(PrinterFile()) << "";
    return BindReader(Folder().path, "book", source, {"--printer", PrinterFile().string()});
  }();
  return path;
}

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first column of the reader's 80 on a terminal of this width.
int OffsetFor(int columns) {
  return columns > 80 ? (columns - 80) / 2 : 0;
}

// The reader's 80 columns of a terminal row, as UTF-8.
std::string ScreenRow(const VtermScreen& s, int row) {
  std::string text;
  const int offset = OffsetFor(s.columns());
  for (int column = offset + 1; column <= offset + 80; ++column) {
    text += EncodeUtf8(s.Cell(row, column).character);
  }
  return text;
}

bool StartsWith(const std::string& text, std::string_view start) {
  return text.rfind(start, 0) == 0;
}

// The terminal column (1-based) where `text` starts on the row, 0 when it is
// not there; cell by cell, so that glyphs before it count one column each.
int ColumnOf(const VtermScreen& s, int row, std::string_view text) {
  for (int column = 1; column + static_cast<int>(text.size()) - 1 <= s.columns(); ++column) {
    bool same = true;
    for (size_t i = 0; i < text.size() && same; ++i)
      same = s.Cell(row, column + static_cast<int>(i)).character == char32_t(text[i]);
    if (same) return column;
  }
  return 0;
}

// Everything the terminal shows, its rows trimmed and joined by blanks: the
// size notice as one text, wherever its lines were broken.
std::string NoticeText(const VtermScreen& s) {
  std::string text;
  for (int row = 1; row <= s.rows(); ++row) {
    std::string line = s.RowText(row);
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    line = line.substr(first, line.find_last_not_of(' ') - first + 1);
    text += (text.empty() ? "" : " ") + line;
  }
  return text;
}

std::string PageLine(int line) {
  return "Line " + std::to_string(line) + " abcdefghij";
}

// The page as it stands on a terminal of this size: the top bar, line `top`
// and the lines after it on the text rows (blank past line 100), and the
// bottom line with the last line's number; the margins blank in the
// terminal's own colours.
bool ShowsPage(const VtermScreen& s, int top) {
  const int rows = std::min(s.rows(), 255);  // the most rows the reader uses
  for (int row = rows + 1; row <= s.rows(); ++row) {
    if (s.RowText(row) != std::string(static_cast<size_t>(s.columns()), ' ')) return false;
  }
  if (!StartsWith(ScreenRow(s, 1), "Resize check")) return false;
  for (int row = 2; row < rows; ++row) {
    const int line = top + row - 2;
    std::string expected = line <= 100 ? PageLine(line) : "";
    expected.resize(80, ' ');
    if (ScreenRow(s, row) != expected) return false;
  }
  const std::string last = std::to_string(std::min(top + rows - 3, 100));
  const std::string bottom = ScreenRow(s, rows);
  if (!StartsWith(bottom, " L: " + std::string(4 - last.size(), ' ') + last)) return false;
  if (bottom.find("<Q>uit") == std::string::npos) return false;
  const int offset = OffsetFor(s.columns());
  for (int row = 1; row <= rows; ++row) {
    for (int column : {1, offset, offset + 81, s.columns()}) {
      if (column < 1 || column > s.columns() || (column > offset && column <= offset + 80)) {
        continue;
      }
      const ScreenCell cell = s.Cell(row, column);
      if (cell.character != U' ' || cell.background != kTerminalDefaultColour) return false;
    }
  }
  return true;
}

// The guide's menu left with Enter: the page from line 1.
void OpenPage(PtyProgram& reader) {
  ASSERT_TRUE(reader.WaitForText(kMenuPrompt));
  reader.Type(xterm::kEnter);
  ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return ShowsPage(s, 1); }));
}

void ResizeAndExpectPage(PtyProgram& reader, int rows, int columns, int top) {
  reader.Resize(rows, columns);
  ASSERT_TRUE(reader.WaitUntil([&](const VtermScreen& s) { return ShowsPage(s, top); }))
      << rows << " x " << columns << ", expected line " << top << " first; row 2 shows \""
      << ScreenRow(reader.screen(), 2) << "\", the last \""
      << ScreenRow(reader.screen(), reader.screen().rows()) << "\"";
}

void QuitCleanly(PtyProgram& reader) {
  reader.Type("q");
  EXPECT_EQ(reader.WaitForExit(), 0);
  EXPECT_FALSE(reader.screen().alternateScreen());
  EXPECT_TRUE(reader.screen().cursorVisible());
  EXPECT_EQ(reader.TerminalModes(), reader.TerminalModesAtStart());
}

TEST(ResizeTerminal, ThePageFollowsGrowingAndShrinkingAndKeepsItsFirstLine) {
  ASSERT_FALSE(TestReader().empty());
  PtyProgram reader({TestReader()});
  OpenPage(reader);
  ResizeAndExpectPage(reader, 40, 80, 1);
  ResizeAndExpectPage(reader, 15, 80, 1);
  reader.Type(xterm::kPageDown);  // a step of 12 on 15 rows
  ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return ShowsPage(s, 13); }));
  reader.Type(xterm::kEnd);
  ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return ShowsPage(s, 88); }));
  ResizeAndExpectPage(reader, 30, 80, 88);  // rows past line 100 stay blank
  ResizeAndExpectPage(reader, 10, 80, 88);
  reader.Type(xterm::kDown);
  ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return ShowsPage(s, 89); }));
  ResizeAndExpectPage(reader, 255, 80, 89);
  ResizeAndExpectPage(reader, 300, 80, 89);  // the reader uses 255 of them
  ResizeAndExpectPage(reader, 24, 80, 89);
  QuitCleanly(reader);
  // The last scroll region set, on the way out, is the whole terminal of
  // its last size.
  const std::regex region("\x1b\\[([0-9]+);([0-9]+)r");
  std::string last;
  for (auto m = std::sregex_iterator(reader.output().begin(), reader.output().end(), region);
       m != std::sregex_iterator(); ++m)
    last = m->str();
  EXPECT_EQ(last, "\x1b[1;24r");
}

TEST(ResizeTerminal, AStormOfResizesEndsInACleanPageOfTheLastSize) {
  ASSERT_FALSE(TestReader().empty());
  PtyProgram reader({TestReader()});
  OpenPage(reader);
  for (int i = 0; i < 60; ++i) {
    reader.Resize(10 + (i * 7) % 50, 80 + (i * 13) % 60);
    if (i % 10 == 0) reader.Type(xterm::kDown);
  }
  reader.Resize(33, 100);
  reader.WaitQuiet();
  ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return ShowsPage(s, 7); }))
      << "six Downs in the storm";
  reader.Type(xterm::kUp);
  EXPECT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return ShowsPage(s, 6); }));
  QuitCleanly(reader);
}

TEST(ResizeTerminal, BelowEightyByTenANoticeStandsAndTheReaderGoesOnWhereItWas) {
  ASSERT_FALSE(TestReader().empty());
  PtyProgram reader({TestReader()});
  OpenPage(reader);
  reader.Type(xterm::kPageDown);
  ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return ShowsPage(s, 23); }));

  reader.Resize(8, 80);
  ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) {
    return NoticeText(s) ==
           "The reader needs a terminal of at least 80 x 10; this one is 80 x 8. Make it larger "
           "to go on reading.";
  })) << NoticeText(reader.screen());
  const VtermScreen& screen = reader.screen();
  EXPECT_FALSE(screen.Contains("Line 23"));
  EXPECT_FALSE(screen.cursorVisible());
  const int noticeRow = [&] {
    for (int row = 1; row <= screen.rows(); ++row)
      if (screen.RowText(row).find("reader") != std::string::npos) return row;
    return 0;
  }();
  EXPECT_GE(noticeRow, 3) << "the notice stands in the middle rows";
  EXPECT_LE(noticeRow, 4);
  const std::string line = screen.RowText(noticeRow);
  const size_t first = line.find_first_not_of(' '), last = line.find_last_not_of(' ');
  EXPECT_LE(std::max(first, 79 - last) - std::min(first, 79 - last), 1u) << "centred: " << line;

  // Keys do nothing meanwhile, not even those that would quit.
  reader.Type("q");
  reader.Type(xterm::kEnd);
  reader.Type(xterm::kEsc);
  reader.Type("y");
  reader.WaitQuiet(300);
  EXPECT_TRUE(reader.Running());

  reader.Resize(24, 50);
  ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) {
    return NoticeText(s).find("this one is 50 x 24.") != std::string::npos;
  }));
  for (int row = 1; row <= 24; ++row) {
    EXPECT_LE(reader.screen().RowText(row).find_last_not_of(' ') + 1, 50u) << "within 50 columns";
  }

  ResizeAndExpectPage(reader, 25, 80, 23);
  reader.Type(xterm::kDown);
  EXPECT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return ShowsPage(s, 24); }));
  QuitCleanly(reader);
}

TEST(ResizeTerminal, TheKeyboardBreakStillEndsTheReaderAtTheNotice) {
  ASSERT_FALSE(TestReader().empty());
  PtyProgram reader({TestReader()});
  OpenPage(reader);
  reader.Resize(6, 40);
  ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) {
    return NoticeText(s).find("this one is 40 x 6.") != std::string::npos;
  }));
  reader.Type(xterm::kCtrlC);
  EXPECT_EQ(reader.WaitForExit(), 255);
  EXPECT_FALSE(reader.screen().alternateScreen());
  EXPECT_EQ(reader.TerminalModes(), reader.TerminalModesAtStart());
}

TEST(ResizeTerminal, OnAWiderTerminalTheScreenStandsCentred) {
  ASSERT_FALSE(TestReader().empty());
  PtyProgram reader({TestReader()}, {.rows = 30, .columns = 132});
  ASSERT_TRUE(reader.WaitForText(kMenuPrompt));
  ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return s.cursorColumn() == 26 + 50; }));
  const VtermScreen& screen = reader.screen();
  EXPECT_EQ(screen.Cell(1, 27).character, U'┌');
  EXPECT_EQ(screen.Cell(30, 106).character, U'┘');
  EXPECT_EQ(screen.Cell(1, 26).background, kTerminalDefaultColour);
  EXPECT_EQ(screen.Cell(1, 27).background, 4) << "the menu's blue";
  EXPECT_EQ(ColumnOf(screen, 29, kMenuPrompt), 26 + 18);
  EXPECT_EQ(screen.cursorRow(), 29);

  reader.Type(xterm::kEnter);
  ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return ShowsPage(s, 1); }));
  for (int i = 0; i < 5; ++i) reader.Type(xterm::kDown);  // scrolled rows keep the margins
  ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return ShowsPage(s, 6); }));

  reader.Type(xterm::kEsc);
  EXPECT_TRUE(reader.WaitUntil([](const VtermScreen& s) {
    return ColumnOf(s, 30, "  Quit? (Y/N) Y  ") == 26 + 1 && s.cursorVisible() &&
           s.cursorRow() == 30 && s.cursorColumn() == 26 + 15;
  })) << "the question and its cursor moved with the screen";
  reader.Type("n");
  ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return ShowsPage(s, 6); }));

  reader.Type("i");
  EXPECT_TRUE(reader.WaitUntil([](const VtermScreen& s) {
    return ColumnOf(s, 8, "The information box") > 26 + 10 && s.Cell(6, 26 + 9).character == U'┌' &&
           s.Cell(20, 26 + 71).character == U'┘';
  })) << "the box moved with the screen";
  reader.Type("x");
  ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return ShowsPage(s, 6); }));

  reader.Type("f");
  EXPECT_TRUE(reader.WaitUntil([](const VtermScreen& s) {
    return ColumnOf(s, 30, " Text to find: ") == 26 + 1 && s.cursorVisible() &&
           s.cursorColumn() == 26 + 16;
  })) << "the prompt and its cursor moved with the screen";
  reader.Type(xterm::kEsc);
  ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return ShowsPage(s, 6); }));

  ResizeAndExpectPage(reader, 30, 100, 6);  // ten columns on either side
  ResizeAndExpectPage(reader, 30, 81, 6);   // the odd column on the right
  ResizeAndExpectPage(reader, 20, 200, 6);
  QuitCleanly(reader);
}

// The top bar on row 1, the page's lines from line 1 on the rows that show
// them, blank rows, and `bottom` on the terminal's last row: the picture of a
// command that keeps its 25-row grid on a terminal of another height.
bool ShowsCommandOverPage(const VtermScreen& s, std::string_view bottom) {
  const int rows = s.rows();
  if (!StartsWith(ScreenRow(s, 1), "Resize check")) return false;
  if (!StartsWith(ScreenRow(s, rows), bottom)) return false;
  for (int row = 2; row < rows; ++row) {
    const std::string text = ScreenRow(s, row);
    if (row <= 24 && text != PageLine(row - 1) + std::string(80 - PageLine(row - 1).size(), ' '))
      return false;
    if (row > 24 && text != std::string(80, ' ')) return false;
  }
  return true;
}

struct CommandCase {
  const char* name;
  const char* open;      // the keys that bring the command up
  std::string question;  // what the bottom row shows then
  const char* close;     // the keys that end it
  int topAfter;          // the page's first line afterwards
};

TEST(ResizeTerminal, ACommandKeepsACleanPictureAndThePageFollowsWhenItEnds) {
  ASSERT_FALSE(TestReader().empty());
  const CommandCase cases[] = {
      {"the quit question", "\x1b", "  Quit? (Y/N) Y", "n", 1},
      {"the Find prompt", "f", " Text to find: ", "Line 50\r", 40},
      {"the range question", "t", " <W>hole manuscript, <S>ection only", "\x1b", 1},
      {"the printer question", "p", " <H>ewlett Packard laser compatible", "\x1b", 1},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    PtyProgram reader({TestReader()});
    OpenPage(reader);
    reader.Type(c.open);
    ASSERT_TRUE(reader.WaitForText(c.question.substr(0, 12)));
    for (int rows : {15, 40, 11}) {
      reader.Resize(rows, 80);
      // The cursor stays on the question, on the terminal's last row.
      ASSERT_TRUE(reader.WaitUntil([&](const VtermScreen& s) {
        return s.rows() == rows && ShowsCommandOverPage(s, c.question) && s.cursorVisible() &&
               s.cursorRow() == rows;
      })) << rows
          << " rows: the last row shows \"" << ScreenRow(reader.screen(), rows) << "\"";
    }
    reader.Type(c.close);
    if (std::string(c.open) == "f") {  // the scope question, then the hit
      ASSERT_TRUE(reader.WaitForText("<G>lobal or <L>ocal search?"));
      reader.Resize(30, 80);
      ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) {
        return s.rows() == 30 && ShowsCommandOverPage(s, " <G>lobal or <L>ocal search? G");
      }));
      reader.Type("g");
    }
    ASSERT_TRUE(reader.WaitUntil([&](const VtermScreen& s) { return ShowsPage(s, c.topAfter); }))
        << "the page of the last height";
    QuitCleanly(reader);
  }
}

// The box is drawn whole again for every height while it is open: at rows 6
// to 20 over the taller page, moved up between the status lines on a lower
// one; the page around it follows the height.
TEST(ResizeTerminal, TheInformationBoxIsDrawnWholeForEachHeight) {
  ASSERT_FALSE(TestReader().empty());
  PtyProgram reader({TestReader()});
  OpenPage(reader);
  reader.Type("i");
  ASSERT_TRUE(reader.WaitForText("The information box"));
  reader.Resize(40, 100);
  ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) {
    return s.Cell(6, 10 + 9).character == U'┌' && s.Cell(20, 10 + 71).character == U'┘' &&
           StartsWith(ScreenRow(s, 40), " L:") && StartsWith(ScreenRow(s, 30), PageLine(29));
  })) << ScreenRow(reader.screen(), 30);
  EXPECT_NE(ScreenRow(reader.screen(), 8).find("The information box"), std::string::npos);
  reader.Resize(12, 80);
  ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) {
    return s.rows() == 12 && s.Cell(2, 9).character == U'┌' && s.Cell(11, 71).character == U'┘' &&
           StartsWith(ScreenRow(s, 1), "Resize check") && StartsWith(ScreenRow(s, 12), " L:") &&
           ScreenRow(s, 4).find("The information box") != std::string::npos &&
           ScreenRow(s, 5).find("Second line") != std::string::npos;
  })) << ScreenRow(reader.screen(), 12);
  reader.Type(xterm::kF1);
  ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return ShowsPage(s, 1); }));
  QuitCleanly(reader);
}

// True when `row` shows line 50 with its first nine characters, "Line 50 a",
// in the found text's black on cyan and the rest of the row not.
bool HitMarkedOnRow(const VtermScreen& s, int row) {
  if (!StartsWith(ScreenRow(s, row), PageLine(50))) return false;
  for (int column = 1; column <= 80; ++column) {
    const ScreenCell cell = s.Cell(row, column);
    const bool found = cell.background == 6 && cell.foreground == 0;
    if (found != (column <= 9)) return false;
  }
  return true;
}

// A hit keeps its mark through a new height that came while the Find
// questions stood, through a lower terminal afterwards (the hit on the last
// text row then) and through Ctrl-L; the next move of the page takes it away.
TEST(ResizeTerminal, ASearchHitStaysMarkedThroughNewHeightsAndCtrlL) {
  ASSERT_FALSE(TestReader().empty());
  PtyProgram reader({TestReader()});
  OpenPage(reader);
  reader.Type("f");
  ASSERT_TRUE(reader.WaitForText("Text to find:"));
  reader.Type("Line 50 a");
  reader.Resize(20, 80);
  reader.Type(xterm::kEnter);
  ASSERT_TRUE(reader.WaitForText("<G>lobal or <L>ocal search?"));
  reader.Type(xterm::kEnter);
  ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) {
    return s.rows() == 20 && ShowsPage(s, 40) && HitMarkedOnRow(s, 12);
  })) << ScreenRow(reader.screen(), 12);
  reader.Resize(12, 80);
  ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) {
    return s.rows() == 12 && ShowsPage(s, 41) && HitMarkedOnRow(s, 11);
  })) << ScreenRow(reader.screen(), 11);
  reader.Type("\x0c");
  reader.WaitQuiet();
  EXPECT_TRUE(HitMarkedOnRow(reader.screen(), 11));
  reader.Type(xterm::kDown);
  ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return ShowsPage(s, 42); }));
  reader.WaitQuiet();
  EXPECT_FALSE(HitMarkedOnRow(reader.screen(), 10)) << "the page moved: the mark is gone";
  EXPECT_TRUE(StartsWith(ScreenRow(reader.screen(), 10), PageLine(50)));
  QuitCleanly(reader);
}

// True when "Second part" stands on a row of the menu in the highlight's
// black on cyan.
bool SecondPartHighlighted(const VtermScreen& s) {
  for (int row = 2; row < s.rows() - 1; ++row) {
    const int at = ColumnOf(s, row, "Second part");
    if (at > 0) return s.Cell(row, at).background == 6;
  }
  return false;
}

TEST(ResizeTerminal, TheMenuLaysItselfOutForEachHeight) {
  ASSERT_FALSE(TestReader().empty());
  PtyProgram reader({TestReader()});
  ASSERT_TRUE(reader.WaitForText(kMenuPrompt));
  reader.Type(xterm::kDown);
  ASSERT_TRUE(reader.WaitUntil(SecondPartHighlighted));
  for (int rows : {10, 40, 12}) {
    reader.Resize(rows, 80);
    EXPECT_TRUE(reader.WaitUntil([&](const VtermScreen& s) {
      return s.rows() == rows && ColumnOf(s, rows - 1, kMenuPrompt) == 18 &&
             s.Cell(rows, 1).character == U'└' && s.Contains("First part") &&
             s.Contains("Third part") && SecondPartHighlighted(s) && s.cursorRow() == rows - 1;
    })) << rows;
  }
  reader.Type(xterm::kEnter);
  ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return ShowsPage(s, 40); }));
  QuitCleanly(reader);
}

TEST(ResizeTerminal, AMessageDuringItsPauseStaysOnTheLastRow) {
  ASSERT_FALSE(TestReader().empty());
  PtyProgram reader({TestReader()});
  OpenPage(reader);
  reader.Type("f");
  ASSERT_TRUE(reader.WaitForText("Text to find:"));
  reader.Type("qqzzxq\rg");
  ASSERT_TRUE(reader.WaitForText("- Global search unsuccessful -"));
  reader.Resize(14, 80);
  ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) {
    return s.rows() == 14 &&
           ScreenRow(s, 14).find("- Global search unsuccessful -") != std::string::npos;
  }));
  ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return ShowsPage(s, 1); }))
      << "after the pause the page has 14 rows";
  QuitCleanly(reader);
}

// Waits until the program has sent `first` after byte `mark` of its output,
// and `then` after that: a frame that was presented, however briefly.
bool WaitForOutput(PtyProgram& reader, size_t mark, std::string_view first, std::string_view then) {
  return reader.WaitUntil([&](const VtermScreen&) {
    const size_t at = reader.output().find(first, mark);
    return at != std::string::npos && reader.output().find(then, at) != std::string::npos;
  });
}

// A print job of pages of 13 lines (one text line each), pausing after each
// page; `resizes` says whether the terminal changes size at every pause.
std::string PrintJob(bool resizes) {
  std::ofstream(PrinterFile(), std::ios::trunc) << "";
  PtyProgram reader({TestReader()});
  OpenPage(reader);
  reader.Type("p");
  EXPECT_TRUE(reader.WaitForText("<H>ewlett Packard"));
  reader.Type("h");
  EXPECT_TRUE(reader.WaitForText("<W>hole manuscript"));
  reader.Type("w");
  EXPECT_TRUE(reader.WaitForText("Printing page length:"));
  reader.Type("13\r");
  EXPECT_TRUE(reader.WaitForText("Pause after each page"));
  const int heights[] = {12, 45, 10, 25};
  for (int page = 0; page < 4; ++page) {
    // Each answer: the banner while a page prints, then the next question.
    const size_t mark = reader.output().size();
    reader.Type("y");
    EXPECT_TRUE(WaitForOutput(reader, mark, "PRINTING", "Continue with next page")) << page;
    if (resizes) {
      const int rows = heights[page];
      reader.Resize(rows, 80 + 10 * page);
      EXPECT_TRUE(reader.WaitUntil([&](const VtermScreen& s) {
        return s.rows() == rows && ScreenRow(s, rows).find("Continue with next page") == 1;
      })) << "page "
          << page;
    }
  }
  reader.Type("n");
  EXPECT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return ShowsPage(s, 1); }));
  QuitCleanly(reader);
  return FileBytes(PrinterFile());
}

TEST(ResizeTerminal, APrintJobComesOutTheSameThroughResizes) {
  ASSERT_FALSE(TestReader().empty());
  const std::string plain = PrintJob(false);
  const std::string resized = PrintJob(true);
  EXPECT_GT(plain.size(), 0u);
  EXPECT_EQ(resized, plain);
}

TEST(ResizeTerminal, CtrlLDrawsTheWholeTerminalAgain) {
  ASSERT_FALSE(TestReader().empty());
  PtyProgram reader({TestReader()}, {.rows = 25, .columns = 90});
  OpenPage(reader);
  reader.Type(xterm::kPageDown);
  ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return ShowsPage(s, 23); }));
  reader.WaitQuiet();
  const size_t before = reader.output().size();
  reader.Type("\x0c");
  reader.WaitQuiet();
  const std::string redrawn = reader.output().substr(before);
  EXPECT_NE(redrawn.find("\x1b[H\x1b[2J"), std::string::npos) << "the terminal is cleared";
  for (int line = 23; line <= 45; ++line) {
    EXPECT_NE(redrawn.find(PageLine(line)), std::string::npos) << "line " << line << " again";
  }
  EXPECT_TRUE(ShowsPage(reader.screen(), 23));
  reader.Type(xterm::kDown);
  EXPECT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return ShowsPage(s, 24); }))
      << "Ctrl-L is no key of the page";
  QuitCleanly(reader);
}

}  // namespace
