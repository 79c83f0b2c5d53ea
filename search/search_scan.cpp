// The scan reads the range one line at a time into the line buffer: each
// line's plain text without attribute codes, upper-cased and compared with
// the pattern. Nothing is kept between lines or between searches.
#include "search/search_scan.h"

#include "common/screen_columns.h"
#include "console/key_codes.h"
#include "console/keyboard.h"
#include "console/screen_writer.h"
#include "manuscript/line_expansion.h"
#include "search/hit_display.h"
#include "search/search_progress.h"
#include "search/search_state.h"
#include "search/substring_search.h"
#include "viewer/display/bottom_row.h"
#include "viewer/display/colour_schemes.h"
#include "viewer/display/line_range.h"
#include "viewer/display/page_display.h"
#include "viewer/display/status_lines.h"
#include "viewer/display/viewer_state.h"

namespace {

constexpr uint8_t kProgressColumn = 13;
constexpr unsigned kFailurePause = 1500;    // ms
constexpr uint8_t kMessageForeground = 14;  // yellow on black on every display
constexpr uint8_t kMessageBackground = 0;

uint8_t BottomRow() {
  return View().screenRows;
}

// A Repeat goes on after the last hit; before any hit it starts at the
// beginning of the range.
unsigned StartLine() {
  if (TheSearch().repeating && TheSearch().repeatStartLine != 0) return TheSearch().repeatStartLine;
  return TheViewer().range.first;
}

// True when a plain Esc is waiting; any other waiting key is thrown away.
// The keyboard is tested at every 80th line, the screen updated only now and
// then, so that a short search spends no time showing its progress.
bool EscWaiting() {
  if (!KeyWaitingAtFrameRate()) return false;
  const KeyPress key = ReadKeyPress();
  return key.code == key::kEsc && !key.extended;
}

void ShowProgress(unsigned n) {
  const int percent = ProgressPercent(n, TheViewer().range.first, TheViewer().range.last);
  PutText(kProgressColumn, BottomRow(), TheViewer().promptAttribute, ProgressText(percent));
}

void ShowHit(uint16_t line, uint8_t position) {
  TheSearch().repeatStartLine = static_cast<uint16_t>(line + 1);
  ShowHitOnPage(line, position, TheSearch().searchText.length);
  DrawStatusBars();
}

const char* FailureMessage() {
  if (TheSearch().repeating) {
    return TheSearch().localScope ? "- Repeat (local) search unsuccessful -"
                                  : "- Repeat (global) search unsuccessful -";
  }
  return TheSearch().localScope ? "- Local search unsuccessful -"
                                : "- Global search unsuccessful -";
}

void ShowFailure() {
  PutText(1, BottomRow(), TheViewer().bodyAttribute, RepeatChar(kScreenColumns, ' '));
  PutTextCentred(1, kScreenColumns, BottomRow(), kMessageForeground, kMessageBackground,
                 Counted(FailureMessage()));
  Pause(kFailurePause);
  DrawStatusBars();
}

}  // namespace

uint8_t FindInLine(const PreparedPattern& prepared, uint16_t n) {
  const CountedString line = UpperCaseString(ExpandLine(n, false));
  return FindPattern(prepared, line);
}

void RunSearchScan() {
  PutText(1, BottomRow(), TheViewer().promptAttribute, Counted(" Searching (    ) "));
  const PreparedPattern prepared = PreparePattern(TheSearch().pattern);
  const unsigned last = TheViewer().range.last;
  // A Repeat takes no progress step at the first line it examines.
  bool skipStep = TheSearch().repeating;
  for (unsigned n = StartLine(); n <= last; ++n) {
    if (IsProgressLine(n) && !skipStep) {
      if (EscWaiting()) {
        DrawStatusBars();
        DrawPage();
        return;
      }
      ShowProgress(n);
    }
    skipStep = false;
    const uint8_t position = FindInLine(prepared, static_cast<uint16_t>(n));
    if (position != 0) {
      ShowHit(static_cast<uint16_t>(n), position);
      return;
    }
  }
  ShowFailure();
}
