// The reader on a terminal wider than its 80 columns: the screen stands
// centred, and the margins on either side keep the terminal's own colours
// through every move, the scrolls included (a line feed sent in a bar's pen
// would paint the incoming row's margins).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <tuple>

#include "harness/bound_reader.h"
#include "harness/pty_program.h"

namespace {

constexpr int kRows = 25;
constexpr int kColumns = 100;
constexpr int kOffset = (kColumns - 80) / 2;

// 200 lines "Line N of the wide book", no sections: the reader opens on
// its page.
std::string WideReader() {
  static ScratchFolder folder("wide_terminal");
  static const std::string path = [] {
    std::string source = "@title Wide\n@compressed no\n";
    for (int n = 1; n <= 200; ++n) source += "Line " + std::to_string(n) + " of the wide book\n";
    return BindReader(folder.path, "book", source);
  }();
  return path;
}

bool TopLineIs(const VtermScreen& s, int line) {
  const std::string text = "Line " + std::to_string(line) + " of";
  for (int column = 1; column <= static_cast<int>(text.size()); ++column)
    if (s.Cell(2, kOffset + column).character != char32_t(text[static_cast<size_t>(column - 1)]))
      return false;
  return true;
}

// Every cell outside the centred 80 columns: a blank in the terminal's own
// colours. The first one that is not, or empty.
std::string FirstColouredMargin(const VtermScreen& s) {
  for (int row = 1; row <= s.rows(); ++row) {
    for (int column = 1; column <= s.columns(); ++column) {
      if (column > kOffset && column <= kOffset + 80) continue;
      const ScreenCell cell = s.Cell(row, column);
      if (cell.character != U' ' || cell.background != kTerminalDefaultColour || cell.reverse) {
        return "column " + std::to_string(column) + " of row " + std::to_string(row) +
               " has background " + std::to_string(cell.background) +
               (cell.reverse ? " in reverse video" : "");
      }
    }
  }
  return {};
}

struct Move {
  const char* name;
  std::string_view keys;
  int change;  // of the first line shown
};

const Move kMoves[] = {
    {"Down", xterm::kDown, 1}, {"Down", xterm::kDown, 1},     {"Space", " ", 1},
    {"Down", xterm::kDown, 1}, {"Up", xterm::kUp, -1},        {"Space", " ", 1},
    {"Up", xterm::kUp, -1},    {"Up", xterm::kUp, -1},        {"PgDn", xterm::kPageDown, 22},
    {"Down", xterm::kDown, 1}, {"PgUp", xterm::kPageUp, -22}, {"Up", xterm::kUp, -1},
};

using TerminalAndScheme = std::tuple<std::string, std::string>;

class WideTerminal : public testing::TestWithParam<TerminalAndScheme> {};

TEST_P(WideTerminal, EveryMoveLeavesTheMarginsInTheTerminalsOwnColours) {
  const auto& [term, scheme] = GetParam();
  ASSERT_FALSE(WideReader().empty()) << "the binder could not bind the test manuscript";
  PtyProgram reader({WideReader(), scheme}, {.rows = kRows, .columns = kColumns, .term = term});
  ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& s) { return TopLineIs(s, 1); }));
  reader.WaitQuiet();
  EXPECT_EQ(FirstColouredMargin(reader.screen()), "") << "on the first page";
  int top = 1;
  for (const Move& move : kMoves) {
    top += move.change;
    reader.Type(move.keys);
    ASSERT_TRUE(reader.WaitUntil([&](const VtermScreen& s) { return TopLineIs(s, top); }))
        << move.name << " to line " << top;
    reader.WaitQuiet();
    EXPECT_EQ(FirstColouredMargin(reader.screen()), "")
        << "after " << move.name << " to line " << top;
  }
  reader.Type("q");
  EXPECT_EQ(reader.WaitForExit(), 0);
}

// Terminal types whose entries claim background colour erase and some
// that do not (while the emulated terminal, like many, erases in the pen's
// colours and reverse video all the same), in colour and without, and
// schemes with a light and a dark status bar and a coloured page.
INSTANTIATE_TEST_SUITE_P(TerminalsAndSchemes, WideTerminal,
                         testing::Combine(testing::Values<std::string>("xterm-256color",
                                                                       "tmux-256color", "linux",
                                                                       "vt100"),
                                          testing::Values<std::string>("0", "1", "7", "12", "18")),
                         [](const testing::TestParamInfo<TerminalAndScheme>& param) {
                           std::string name =
                               std::get<0>(param.param) + "Scheme" + std::get<1>(param.param);
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
