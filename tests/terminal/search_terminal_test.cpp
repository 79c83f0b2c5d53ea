// Find on the emulated terminal, in the guide: a word of the guide is found,
// its hit row shows it in black on cyan; a text that is nowhere shows the
// failure message during its pause, and then the status line comes back.
#include <gtest/gtest.h>

#include <string>

#include "harness/built_program.h"
#include "harness/pty_program.h"
#include "harness/reader_dialogues.h"

namespace {

constexpr int kBlack = 0;  // terminal colour numbers
constexpr int kCyan = 6;

void FindGlobally(PtyProgram& guide, std::string_view text) {
  guide.Type("f");
  ASSERT_TRUE(guide.WaitForText("Text to find: "));
  guide.Type(text);
  guide.Type(xterm::kEnter);
  ASSERT_TRUE(guide.WaitForText("<G>lobal or <L>ocal search?"));
  guide.Type("g");
}

bool IsFoundColour(const ScreenCell& cell) {
  return cell.foreground == kBlack && cell.background == kCyan;
}

TEST(SearchTerminal, FindMarksAWordOfTheGuideInBlackOnCyan) {
  PtyProgram guide({BuiltGuide()});
  ASSERT_TRUE(OpenPage(guide));
  FindGlobally(guide, "NINETEEN");
  // The row is plain text up to the word, so a byte index is a column.
  auto wordColumn = [](const VtermScreen& s) {
    return static_cast<int>(s.RowText(12).find("nineteen")) + 1;
  };
  ASSERT_TRUE(guide.WaitUntil([&](const VtermScreen& s) {
    return wordColumn(s) > 0 && IsFoundColour(s.Cell(12, wordColumn(s)));
  })) << guide.screen().RowText(12);
  guide.WaitQuiet();
  const int first = wordColumn(guide.screen());
  for (int column = 1; column <= 80; ++column) {
    const bool inWord = column >= first && column < first + 8;
    EXPECT_EQ(IsFoundColour(guide.screen().Cell(12, column)), inWord) << "column " << column;
  }
  EXPECT_TRUE(guide.screen().RowText(25).rfind(" L:", 0) == 0);
  guide.Type("q");
  EXPECT_EQ(guide.WaitForExit(), 0);
}

TEST(SearchTerminal, AMissShowsItsMessageAndTheStatusLineComesBack) {
  PtyProgram guide({BuiltGuide()});
  ASSERT_TRUE(OpenPage(guide));
  guide.WaitQuiet();
  const std::string page = guide.screen().RowText(2);
  FindGlobally(guide, "qqzzxq");
  ASSERT_TRUE(guide.WaitForText("- Global search unsuccessful -"));
  EXPECT_EQ(guide.screen().Cell(25, 26).foreground, 11);  // yellow
  EXPECT_EQ(guide.screen().Cell(25, 26).background, kBlack);
  EXPECT_TRUE(guide.WaitUntil([](const VtermScreen& s) {
    return s.RowText(25).rfind(" L:", 0) == 0 && s.RowText(25).find("<Q>uit") != std::string::npos;
  }));
  EXPECT_EQ(guide.screen().RowText(2), page);  // the view did not move
  guide.Type("q");
  EXPECT_EQ(guide.WaitForExit(), 0);
}

}  // namespace
