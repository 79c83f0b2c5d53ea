// The P command. A job: the readiness test, the printer kind, the range and
// page length (asked again until the length is usable), the pause question,
// then pages of PageLength lines: a six-line header with the page number,
// at most PageLength - 12 text lines and the page end. A page is ended only
// when another line follows it; the last one is filled out with line ends.
// The first write the printer refuses ends the job, and so does one it takes
// nothing of for the stall limit; Esc while the printer takes nothing stops
// the job as Esc between lines does.
#include "output/printing.h"

#include <cstdint>
#include <string>

#include "console/key_codes.h"
#include "console/keyboard.h"
#include "console/screen_writer.h"
#include "manuscript/text_codes.h"
#include "output/output_line.h"
#include "output/output_state.h"
#include "output/printer_codes.h"
#include "output/printer_stream.h"
#include "viewer/display/bottom_row.h"
#include "viewer/display/colour_schemes.h"
#include "viewer/display/key_question.h"
#include "viewer/display/line_range.h"
#include "viewer/display/status_lines.h"
#include "viewer/display/viewer_state.h"
#include "viewer/display/whole_number.h"

namespace {

constexpr int16_t kShortestPage = 13;
constexpr int16_t kLongestPage = 199;
constexpr unsigned kHeaderWidth = 73;
constexpr unsigned kPageEndLines = 6;
constexpr unsigned kTopAndBottomLines = 12;  // header and page end
constexpr uint8_t kPageLengthAnswerCapacity = 8;
constexpr uint8_t kFormFeed = 12;
constexpr TextAttribute kBannerAttribute = 0x1E;  // yellow on blue, on every display

enum class JobEnd { kFinished, kCancelled, kDeclined, kPrinterFailed };

void ReportPrinterNotReady() {
  Bell();
  ShowMessageUntilEsc(Counted("Printer not ready"));
  DrawStatusBars();
}

// The kind of printer the user names; nothing after Esc.
std::optional<PrinterKind> AskPrinterKind() {
  const uint8_t answer = AskSingleKey(
      Counted(" <H>ewlett Packard laser compatible or <E>pson dot matrix compatible ? E "),
      {'H', 'E', key::kEnter, key::kEsc});
  UseBodyAttribute();
  DrawStatusBars();
  if (answer == key::kEsc) return std::nullopt;
  return answer == 'H' ? PrinterKind::kHpLaser : PrinterKind::kEpsonDotMatrix;
}

// The range and then the page length, both asked again until the length is
// 13 to 199; false after Esc at either question.
bool AskRangeAndPageLength() {
  for (;;) {
    if (!ChooseOutputRange()) return false;
    const std::optional<CountedString> answer =
        AskText(Counted("Printing page length: "), Counted(std::to_string(TheOutput().pageLength)));
    if (!answer) return false;
    const std::optional<int16_t> number = ReadPageLength(*answer);
    TheOutput().pageLength = number.value_or(kStandardPageLength);
    if (number && TheOutput().pageLength >= kShortestPage && TheOutput().pageLength <= kLongestPage)
      return true;
  }
}

void ShowPrintingBanner() {
  PutText(1, View().screenRows, kBannerAttribute, Counted("  PRINTING (press Esc to cancel)  "));
}

// True when Esc was typed since the last line; other keys are thrown away.
// Also asked while the printer takes nothing.
bool EscTyped() {
  return KeyWaiting() && ReadKeyPress().code == key::kEsc;
}

// How a job ends after a write: it goes on (kFinished) only when the write
// went out whole.
JobEnd EndAfter(WriteOutcome outcome) {
  switch (outcome) {
    case WriteOutcome::kWritten:
      return JobEnd::kFinished;
    case WriteOutcome::kStopped:
      return JobEnd::kCancelled;
    case WriteOutcome::kFailed:
      break;
  }
  return JobEnd::kPrinterFailed;
}

WriteOutcome SendLineEnds(unsigned count) {
  for (unsigned i = 0; i < count; ++i) {
    const WriteOutcome sent = PrintCharacter(code::kEndOfLine);
    if (sent != WriteOutcome::kWritten) return sent;
  }
  return WriteOutcome::kWritten;
}

// The page number right-aligned to column 73 and a full stop, then five empty
// lines. No printer command goes with it, so emphasis left on stays on.
WriteOutcome PrintPageHeader() {
  const std::string number = std::to_string(TheOutput().pageNumber);
  std::string line(number.size() < kHeaderWidth ? kHeaderWidth - number.size() : 0, ' ');
  line += number;
  line += '.';
  const WriteOutcome sent = SendToPrinter(line);
  return sent == WriteOutcome::kWritten ? SendLineEnds(kPageEndLines) : sent;
}

WriteOutcome SendPageEnd() {
  if (TheOutput().printerKind == PrinterKind::kHpLaser) return SendLineEnds(kPageEndLines);
  return SendToPrinter(std::string(1, static_cast<char>(kFormFeed)));
}

WriteOutcome PrintLine(uint16_t n) {
  for (uint8_t c : MarginedLine(TheViewer().marginString, n)) {
    const WriteOutcome sent = PrintCharacter(c);
    if (sent != WriteOutcome::kWritten) return sent;
  }
  return PrintCharacter(code::kEndOfLine);
}

// Ends the full page and starts the next, asking first when the user wants
// a pause between pages.
JobEnd BreakPage(bool pause) {
  const JobEnd ended = EndAfter(SendPageEnd());
  if (ended != JobEnd::kFinished) return ended;
  ++TheOutput().pageNumber;
  if (pause) {
    if (!AskYesNo(Counted("Continue with next page"))) return JobEnd::kDeclined;
    ShowPrintingBanner();
  }
  return EndAfter(PrintPageHeader());
}

JobEnd PrintPages(bool pause) {
  JobEnd ended = EndAfter(SendToPrinter(AsView(PageLengthCommand(TheOutput().pageLength))));
  if (ended != JobEnd::kFinished) return ended;
  TheOutput().pageNumber = 1;
  ended = EndAfter(PrintPageHeader());
  if (ended != JobEnd::kFinished) return ended;
  const unsigned textLinesPerPage =
      static_cast<unsigned>(TheOutput().pageLength) - kTopAndBottomLines;
  unsigned linesOnPage = 0;
  for (unsigned n = TheViewer().range.first; n <= TheViewer().range.last; ++n) {
    if (EscTyped()) return JobEnd::kCancelled;
    if (linesOnPage == textLinesPerPage) {
      ended = BreakPage(pause);
      if (ended != JobEnd::kFinished) return ended;
      linesOnPage = 0;
    }
    ended = EndAfter(PrintLine(static_cast<uint16_t>(n)));
    if (ended != JobEnd::kFinished) return ended;
    ++linesOnPage;
  }
  const unsigned linesBeforePageEnd = static_cast<unsigned>(TheOutput().pageLength) - kPageEndLines;
  if (linesOnPage >= linesBeforePageEnd) return JobEnd::kFinished;
  return EndAfter(SendLineEnds(linesBeforePageEnd - linesOnPage));
}

// The pages, with the keyboard watched while the printer takes nothing; the
// watch ends with the pages however they end (a keyboard break included).
JobEnd PrintPagesWatched(bool pause) {
  struct Watch {
    Watch() { WatchPrinterWrites(EscTyped); }
    ~Watch() { WatchPrinterWrites(nullptr); }
  } watch;
  return PrintPages(pause);
}

void RunJob() {
  DrawStatusBars();
  const bool pause = AskYesNo(Counted("Pause after each page"));
  ShowPrintingBanner();
  switch (PrintPagesWatched(pause)) {
    case JobEnd::kFinished:
    case JobEnd::kCancelled:
      DrawStatusBars();
      return;
    case JobEnd::kDeclined:
      return;  // the question has redrawn the status bars
    case JobEnd::kPrinterFailed:
      ReportPrinterNotReady();
      return;
  }
}

}  // namespace

std::optional<int16_t> ReadPageLength(const CountedString& answer) {
  std::string_view text = AsView(answer).substr(0, kPageLengthAnswerCapacity);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  const std::optional<int32_t> number = ParseWholeNumber(text);
  if (!number || *number < INT16_MIN || *number > INT16_MAX) return std::nullopt;
  return static_cast<int16_t>(*number);
}

bool AskYesNo(const CountedString& question) {
  CountedString prompt = Counted(" ");
  AppendText(prompt, question);
  AppendText(prompt, " ? (Y/N) Y ");
  const uint8_t answer = AskSingleKey(prompt, {'Y', 'N', key::kEnter});
  UseBodyAttribute();
  DrawStatusBars();
  return answer != 'N';
}

void PrintRange() {
  if (!PrinterReady()) {
    ReportPrinterNotReady();
    return;
  }
  const std::optional<PrinterKind> kind = AskPrinterKind();
  if (!kind) return;
  LoadPrinterCodes(*kind);
  if (!AskRangeAndPageLength()) return;
  RunJob();
}
