// Print jobs into a captured printer: the questions, the page layout of both
// printer kinds, the page-length rules, pauses, cancelling and a failing
// device; and jobs on a printer device that takes nothing at all.
#include "output/printing.h"

#include <gtest/gtest.h>

#include <string>

#include "console/program_end.h"
#include "output/output_state.h"
#include "output/printer_stream.h"
#include "tests/output/output_fixture.h"
#include "tests/support/grid_dump.h"
#include "tests/support/stalled_fifo.h"
#include "viewer/display/bottom_row.h"
#include "viewer/display/line_range.h"
#include "viewer/display/viewer_state.h"

namespace {

using namespace std::string_literals;

// The job tests load a manuscript, queue the keystrokes beforehand, run PrintRange once and
// compare the bytes that reached the printer with a page built by the helpers below. Keys must be
// queued in the order the questions consume them, and a KeysLeft of 0 shows that none was skipped.
// A key queued with KeyAfterPolls stays hidden for that many key tests. This count is far above
// what any job here makes, so such a key is left for a question or message instead of cancelling
// the printing.
constexpr unsigned kNeverWhilePrinting = 1000000;
const std::string kHpLength66 = "\x1b&l66P";
// The length travels as one byte: 'B' is 0x42, which is 66. The literal is split because C and B
// are hex digits and would otherwise be read as part of the \x1b escape.
const std::string kEpsonLength66 =
    "\x1b"
    "CB";

std::string LineEnds(unsigned count) {
  std::string ends;
  for (unsigned i = 0; i < count; ++i) ends += "\r\n";
  return ends;
}

// Page line 1 with the number ending in column 73, then five empty lines.
std::string PageHeader(unsigned number) {
  const std::string digits = std::to_string(number);
  return std::string(73 - digits.size(), ' ') + digits + "." + LineEnds(6);
}

// "Line first" ... "Line last", each with its line end.
std::string TextLines(unsigned first, unsigned last) {
  std::string text;
  for (unsigned n = first; n <= last; ++n) text += "Line " + std::to_string(n) + "\r\n";
  return text;
}

class PrintingTest : public OutputTest {
 protected:
  // Queues a job's answers: printer kind, range, page length, pause.
  void QueueJob(uint8_t kind, uint8_t range, const std::string& length, uint8_t pause) {
    edge.Key(kind).Key(range);
    // An empty length types nothing, so the Enter below accepts the offered 66.
    if (!length.empty()) edge.Type(length);
    edge.Key(key::kEnter).Key(pause);
  }
};

TEST_F(PrintingTest, HpJobOfTwoFullPagesAndOneLine) {
  Start(NumberedLines(109));
  QueueJob('H', 'W', "", 'N');

  PrintRange();

  // A 66-line page is 6 header lines, 54 text lines and 6 line ends. The 109 lines therefore split
  // into 54, 54 and 1, and the last page is filled up with 66 - 6 - 1 = 59 line ends.
  EXPECT_EQ(printer.bytes, kHpLength66 + PageHeader(1) + TextLines(1, 54) + LineEnds(6) +
                               PageHeader(2) + TextLines(55, 108) + LineEnds(6) + PageHeader(3) +
                               TextLines(109, 109) + LineEnds(59));
  EXPECT_EQ(edge.KeysLeft(), 0u);
}

TEST_F(PrintingTest, EpsonJobOfTwoFullPagesAndOneLine) {
  Start(NumberedLines(109));
  QueueJob('e', 'W', "", 'n');

  PrintRange();

  // The Epson kind leaves a page with a form feed only when another page follows. The last page is
  // filled with line ends, as on the HP kind.
  EXPECT_EQ(printer.bytes, kEpsonLength66 + PageHeader(1) + TextLines(1, 54) + "\f" +
                               PageHeader(2) + TextLines(55, 108) + "\f" + PageHeader(3) +
                               TextLines(109, 109) + LineEnds(59));
}

TEST_F(PrintingTest, EnterAtTheKindQuestionMeansEpson) {
  Start(NumberedLines(1));
  QueueJob(key::kEnter, 'W', "", key::kEnter);
  PrintRange();
  EXPECT_EQ(printer.bytes.substr(0, 3), kEpsonLength66);
}

TEST_F(PrintingTest, RangeEndingAtThePageBottomGetsNoPageEnd) {
  Start(NumberedLines(54));
  QueueJob('E', 'W', "", 'Y');  // a pause that never comes: there is no next page
  PrintRange();
  // The 54 lines fill the page exactly, so the job closes with the 6 bottom line ends, without a
  // form feed and without a header for page 2.
  EXPECT_EQ(printer.bytes, kEpsonLength66 + PageHeader(1) + TextLines(1, 54) + LineEnds(6));
  EXPECT_EQ(edge.KeysLeft(), 0u);
}

TEST_F(PrintingTest, ShortestAndLongestPages) {
  struct Case {
    std::string typed;
    std::string expected;
  };
  // These are the limits of the accepted lengths. 13 leaves 13 - 6 - 6 = 1 text line a page, so
  // three lines take three pages. 199 holds all three lines on one page, filled up with 199 - 6 -
  // 3 = 190 line ends.
  const Case cases[] = {
      {"13", "\x1b&l13P" + PageHeader(1) + TextLines(1, 1) + LineEnds(6) + PageHeader(2) +
                 TextLines(2, 2) + LineEnds(6) + PageHeader(3) + TextLines(3, 3) + LineEnds(6)},
      {"199", "\x1b&l199P" + PageHeader(1) + TextLines(1, 3) + LineEnds(190)},
  };
  for (const Case& c : cases) {
    Start(NumberedLines(3));
    // The captured bytes would otherwise still hold the previous case's job.
    printer.bytes.clear();
    QueueJob('H', 'W', c.typed, 'N');
    PrintRange();
    EXPECT_EQ(printer.bytes, c.expected) << "page length " << c.typed;
  }
}

TEST_F(PrintingTest, EmptyRangePrintsOnePage) {
  Start(NumberedLines(30));
  SetTopLine(40);  // the screen holds no line of the manuscript
  QueueJob('H', 'C', "", 'N');
  PrintRange();
  EXPECT_GT(TheViewer().range.first, TheViewer().range.last);
  // A range whose first line lies past its last still prints a header, and 60 line ends complete
  // the 66 lines.
  EXPECT_EQ(printer.bytes, kHpLength66 + PageHeader(1) + LineEnds(60));
}

TEST_F(PrintingTest, LineGoesOutWithMarginAndPrinterCommands) {
  TestManuscript manuscript;
  manuscript.leftMargin = 2;
  // Codes 06/05, 10/11 and 03/04 switch a style on and off and become ESC E/F, ESC 4/5 and ESC -
  // 1/0. The tilde is dropped, the corners DA and BF become blanks, C4 becomes a hyphen, and CC
  // goes out unchanged.
  manuscript.lines = {
      "\x06"
      "Bold\x05 \x10it\x11 \x03u\x04 a~b \xDA\xC4\xBF\xCC"};
  Start(manuscript);
  QueueJob('E', 'W', "13", 'N');
  PrintRange();
  // The s suffix keeps the zero byte of the underline-off command. As a plain C string the
  // expected text would end there.
  EXPECT_EQ(printer.bytes,
            "\x1b"
            "C\x0D" +
                PageHeader(1) +
                "  \x1b"
                "EBold\x1b"
                "F \x1b"
                "4it\x1b"
                "5 \x1b-\x01u\x1b-\x00 ab  - \xCC\r\n"s +
                LineEnds(6));
}

struct RefusedCase {
  const char* name;
  std::string typed;
  // What the second length prompt offers: a number that was read but is out of range comes back as
  // typed, while an unreadable answer gives way to 66.
  std::string offeredNext;
};

class RefusedLengthTest : public PrintingTest, public testing::WithParamInterface<RefusedCase> {
 protected:
  // The bottom row as the page-length prompt first stood after the second
  // range question.
  std::string SecondLengthPrompt() const {
    size_t secondRange = 0;
    // There is no break, so the index ends on the last range question. The search below starts
    // there and takes the first length prompt, before the new answer is typed over it.
    for (size_t i = 0; i < edge.frames.size(); ++i) {
      if (edge.frames[i].text.rfind(" <W>hole", 0) == 0) secondRange = i;
    }
    for (size_t i = secondRange; i < edge.frames.size(); ++i) {
      if (edge.frames[i].text.rfind(" Printing page length: ", 0) == 0) {
        return edge.frames[i].text;
      }
    }
    return "";
  }
};

TEST_P(RefusedLengthTest, BothQuestionsComeAgain) {
  const RefusedCase& c = GetParam();
  Start(NumberedLines(2));
  edge.Key('H').Key('W').Type(c.typed).Key(key::kEnter);
  // Only the range and length are answered again. The printer kind given at the start is kept.
  edge.Key('W').Type("20").Key(key::kEnter).Key('N');

  PrintRange();

  EXPECT_EQ(FramesShowing(" <W>hole manuscript").size(), 2u);
  // The label is 23 characters long and the closing blank makes 24. That blank proves nothing
  // follows the offered number, so 12 cannot pass for 120.
  EXPECT_EQ(SecondLengthPrompt().substr(0, 24 + c.offeredNext.size()),
            " Printing page length: " + c.offeredNext + " ");
  EXPECT_EQ(printer.bytes, "\x1b&l20P" + PageHeader(1) + TextLines(1, 2) + LineEnds(12));
  EXPECT_EQ(edge.KeysLeft(), 0u);
}

// 12 and 200 lie just outside the accepted 13 to 199. 40000 does not fit in 16 bits, so it counts
// as unreadable, like a word, and 66 is offered.
INSTANTIATE_TEST_SUITE_P(
    Answers, RefusedLengthTest,
    testing::Values(RefusedCase{"Twelve", "12", "12"}, RefusedCase{"TwoHundred", "200", "200"},
                    RefusedCase{"Negative", "-5", "-5"}, RefusedCase{"Word", "long", "66"},
                    RefusedCase{"Blank", " ", "66"}, RefusedCase{"TooBig", "40000", "66"}),
    [](const testing::TestParamInfo<RefusedCase>& param_info) { return param_info.param.name; });

TEST(PageLengthAnswer, ReadsTheNumberSyntax) {
  // A dollar sign marks hexadecimal, so $42 is 66. Leading blanks are accepted and trailing ones
  // are not. The ten-digit entry yields 13, the value of its first eight characters, 00000013.
  const std::pair<const char*, std::optional<int16_t>> cases[] = {
      {"66", 66},     {"   66", 66},      {"+66", 66},        {"-5", -5},       {"$42", 66},
      {"-$10", -16},  {"$7FFF", 32767},   {"-32768", -32768}, {"32767", 32767}, {"32768", {}},
      {"-32769", {}}, {"66 ", {}},        {"6 6", {}},        {"", {}},         {"   ", {}},
      {"$", {}},      {"0000001399", 13}, {"x", {}},          {"$G", {}},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(ReadPageLength(Counted(text)), expected) << '"' << text << '"';
  }
}

TEST_F(PrintingTest, PausesComeBetweenPagesOnly) {
  Start(NumberedLines(3));
  QueueJob('H', 'W', "13", 'Y');
  // Answers held back from the key test between lines; Esc answers nothing.
  for (uint8_t key : {key::kEsc, uint8_t{'y'}, key::kEnter}) {
    edge.KeyAfterPolls(key, false, kNeverWhilePrinting);
  }

  PrintRange();

  const std::vector<BottomRowFrame> asked = FramesShowing(" Continue with next page ? (Y/N) Y ");
  ASSERT_FALSE(asked.empty());
  // Each question comes after a page end and before the next header.
  const std::string afterPage1 = "\x1b&l13P" + PageHeader(1) + TextLines(1, 1) + LineEnds(6);
  const std::string afterPage2 = afterPage1 + PageHeader(2) + TextLines(2, 2) + LineEnds(6);
  EXPECT_EQ(asked.front().printedBytes, afterPage1.size());
  EXPECT_EQ(asked.back().printedBytes, afterPage2.size());
  // Column 34, counted from 1, is the offered Y.
  EXPECT_EQ(asked.front().cursorColumn, 34);
  EXPECT_EQ(printer.bytes.substr(0, afterPage2.size()), afterPage2);
  EXPECT_EQ(edge.KeysLeft(), 0u);
}

TEST_F(PrintingTest, NoAtContinueStopsAfterThePageEnd) {
  Start(NumberedLines(3));
  QueueJob('E', 'W', "13", 'Y');
  edge.KeyAfterPolls('N', false, kNeverWhilePrinting);
  PrintRange();
  // The form feed still ends page 1, but no header of page 2 follows.
  EXPECT_EQ(printer.bytes,
            "\x1b"
            "C\x0D" +
                PageHeader(1) + TextLines(1, 1) + "\f");
  EXPECT_EQ(edge.KeysLeft(), 0u);
}

TEST_F(PrintingTest, BannerStandsInYellowOnBlueWhilePrinting) {
  Start(NumberedLines(5));
  const std::string statusRow = RowText(25);
  QueueJob('H', 'W', "", 'N');
  PrintRange();
  const std::vector<BottomRowFrame> banner = FramesShowing("  PRINTING (press Esc to cancel)  ");
  ASSERT_FALSE(banner.empty());
  // Each screen cell takes two characters in the attribute string, so the 34 banner cells take 68.
  EXPECT_EQ(banner.front().attributes.substr(0, 68), AttributeRun(0x1E, 34));
  EXPECT_EQ(RowText(25), statusRow);
}

struct EscCase {
  const char* name;
  // The job tests for a key once per text line, so 10 unanswered tests let 10 lines out and the
  // next test finds the key.
  unsigned polls;  // unanswered key tests before the key shows
  bool extended;
  std::string expectedAfterHeader;
};

class EscWhilePrintingTest : public PrintingTest, public testing::WithParamInterface<EscCase> {};

TEST_P(EscWhilePrintingTest, StopsAtOnceWithoutPageEnd) {
  const EscCase& c = GetParam();
  Start(NumberedLines(109));
  QueueJob('H', 'W', "", 'N');
  edge.KeyAfterPolls(key::kEsc, c.extended, c.polls);

  PrintRange();

  EXPECT_EQ(printer.bytes, kHpLength66 + PageHeader(1) + c.expectedAfterHeader);
  EXPECT_EQ(edge.KeysLeft(), 0u);
}

// With 54 the page is full, and the Esc is found before the page end is sent.
INSTANTIATE_TEST_SUITE_P(Moments, EscWhilePrintingTest,
                         testing::Values(EscCase{"MidPage", 10, false, TextLines(1, 10)},
                                         EscCase{"AtThePageBottom", 54, false, TextLines(1, 54)},
                                         EscCase{"ExtendedFlagIgnored", 3, true, TextLines(1, 3)}),
                         [](const testing::TestParamInfo<EscCase>& param_info) {
                           return param_info.param.name;
                         });

TEST_F(PrintingTest, OtherKeysWhilePrintingAreThrownAway) {
  Start(NumberedLines(3));
  QueueJob('H', 'W', "13", 'N');
  edge.KeyAfterPolls('x', false, 1);
  PrintRange();
  EXPECT_EQ(printer.bytes, "\x1b&l13P" + PageHeader(1) + TextLines(1, 1) + LineEnds(6) +
                               PageHeader(2) + TextLines(2, 2) + LineEnds(6) + PageHeader(3) +
                               TextLines(3, 3) + LineEnds(6));
  // The x was taken from the keyboard, yet all three pages came out.
  EXPECT_EQ(edge.KeysLeft(), 0u);
}

struct CancelCase {
  const char* name;
  std::vector<uint8_t> keys;
};

class CancelledQuestionTest : public PrintingTest,
                              public testing::WithParamInterface<CancelCase> {};

// Even the page-length command must wait until the questions are answered, so cancelling at any of
// these leaves the printer untouched.
TEST_P(CancelledQuestionTest, NothingIsSent) {
  Start(NumberedLines(3));
  const std::string statusRow = RowText(25);
  for (uint8_t key : GetParam().keys) edge.Key(key);
  PrintRange();
  EXPECT_EQ(printer.bytes, "");
  EXPECT_EQ(edge.KeysLeft(), 0u);
  EXPECT_EQ(RowText(25), statusRow);
}

INSTANTIATE_TEST_SUITE_P(Questions, CancelledQuestionTest,
                         testing::Values(CancelCase{"Kind", {key::kEsc}},
                                         CancelCase{"Range", {'H', key::kEsc}},
                                         CancelCase{"PageLength", {'E', 'W', '5', key::kEsc}}),
                         [](const testing::TestParamInfo<CancelCase>& param_info) {
                           return param_info.param.name;
                         });

TEST_F(PrintingTest, KindQuestionWaitsOnItsDefault) {
  Start(NumberedLines(3));
  // F1 and x are no answers and leave the question standing until Esc ends it.
  edge.Key(key::kF1, true).Key('x').Key(key::kEsc);
  PrintRange();
  const std::string question =
      " <H>ewlett Packard laser compatible or <E>pson dot matrix compatible ? E ";
  ASSERT_EQ(question.size(), 73u);
  const std::vector<BottomRowFrame> asked = FramesShowing(question);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front().cursorColumn, 72);
  EXPECT_TRUE(asked.front().cursorVisible);
}

TEST_F(PrintingTest, PrinterNotReadyAtTheStart) {
  // A device that reports not ready and no device at all must look the same to the user.
  for (bool attached : {true, false}) {
    Start(NumberedLines(3));
    printer.ready = false;
    UsePrinterDevice(attached ? &printer : nullptr);
    edge.bells = 0;
    // The message ignores H and waits for Esc. No question may take the H as the printer kind.
    edge.Key('H').Key(key::kEsc);

    PrintRange();

    EXPECT_EQ(edge.bells, 1u);
    EXPECT_TRUE(Showed("  Printer not ready.  Press Esc.  "));
    EXPECT_FALSE(Showed(" <H>ewlett"));
    EXPECT_EQ(printer.bytes, "");
    EXPECT_EQ(edge.KeysLeft(), 0u);
  }
}

TEST_F(PrintingTest, FailingDeviceStopsTheJob) {
  Start(NumberedLines(109));
  printer.writesBeforeFailure = 40;
  QueueJob('H', 'W', "", 'N');
  // Held back so that the error message reads the Esc. Found between lines, it would cancel the
  // job before the write fails.
  edge.KeyAfterPolls(key::kEsc, false, kNeverWhilePrinting);

  PrintRange();

  // Exactly one failed write: the job sends nothing more after it, not even a page end.
  EXPECT_EQ(printer.failedWrites, 1u);
  EXPECT_EQ(edge.bells, 1u);
  EXPECT_TRUE(Showed("  Printer not ready.  Press Esc.  "));
  EXPECT_EQ(edge.KeysLeft(), 0u);
}

// ---- A printer device that takes nothing (a FIFO nobody reads any more) ----

struct StalledPrinterCase {
  const char* name;
  std::chrono::milliseconds stallLimit;
  unsigned pollsBeforeEsc;  // unanswered key tests while the job waits
  bool notReady;            // the job ends in "Printer not ready"
};

class StalledPrinterTest : public PrintingTest,
                           public testing::WithParamInterface<StalledPrinterCase> {};

TEST_P(StalledPrinterTest, TheJobEndsWithoutHoldingTheReader) {
  const StalledPrinterCase& c = GetParam();
  StalledFifo fifo("lp.fifo");
  ASSERT_TRUE(fifo.ok());
  OpenPrinterStream("lp.fifo");
  Start(NumberedLines(109));
  TheOutput().stallLimit = c.stallLimit;
  const std::string statusRow = RowText(25);
  QueueJob('H', 'W', "", 'N');
  // The keyboard is also tested while a write is waiting. In the first case the Esc shows after 3
  // such tests, in the second only the message gets to read it.
  edge.KeyAfterPolls(key::kEsc, false, c.pollsBeforeEsc);

  PrintRange();

  // Not one byte of the job entered the FIFO, so both cases end during the first write.
  EXPECT_EQ(fifo.Drain(), "");
  EXPECT_EQ(Showed("  Printer not ready.  Press Esc.  "), c.notReady);
  EXPECT_EQ(edge.bells, c.notReady ? 1u : 0u);
  EXPECT_EQ(edge.KeysLeft(), 0u);
  EXPECT_EQ(RowText(25), statusRow);
}

// With a limit of zero the job gives up without a real wait, which keeps the test fast.
INSTANTIATE_TEST_SUITE_P(
    Moments, StalledPrinterTest,
    testing::Values(StalledPrinterCase{"EscWhileItTakesNothing", kStallLimit, 3, false},
                    StalledPrinterCase{"NothingTakenForTheStallLimit", std::chrono::milliseconds(0),
                                       kNeverWhilePrinting, true}),
    [](const testing::TestParamInfo<StalledPrinterCase>& param_info) {
      return param_info.param.name;
    });

TEST_F(PrintingTest, KeyboardBreakWhileThePrinterTakesNothingEndsTheProgram) {
  StalledFifo fifo("lp.fifo");
  ASSERT_TRUE(fifo.ok());
  OpenPrinterStream("lp.fifo");
  Start(NumberedLines(109));
  QueueJob('H', 'W', "", 'N');
  edge.Break();

  // Starts at 0 so that a PrintRange that returns normally fails the check for 255.
  int status = 0;
  try {
    PrintRange();
  } catch (const ProgramEnd& end) {
    status = end.status;
  }

  EXPECT_EQ(status, 255);
  EXPECT_EQ(edge.farewell, "^C\n");
}

}  // namespace
