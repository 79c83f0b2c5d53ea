// The scan reads the range into a line buffer: each line's plain text without
// attribute codes, upper-cased, compared with the pattern. The lines between
// two keyboard tests are folded into one chunk and searched in one pass, which
// finds the same first hit as taking them one at a time. Nothing is kept
// between searches.
#include "search/search_scan.h"

#include <algorithm>

#include "console/keyboard.h"
#include "console/screen_writer.h"
#include "output/output_range.h"
#include "search/hit_display.h"
#include "search/line_chunk.h"
#include "search/search_progress.h"
#include "search/substring_search.h"
#include "search/text_search.h"
#include "viewer/display/bottom_row.h"
#include "viewer/display/colour_schemes.h"
#include "viewer/display/page_display.h"
#include "viewer/display/status_lines.h"
#include "viewer/display/view_state.h"

namespace {

constexpr uint8_t kProgressColumn = 13;
constexpr unsigned kFailurePause = 1500;    // ms
constexpr uint8_t kMessageForeground = 14;  // yellow on black on every display
constexpr uint8_t kMessageBackground = 0;

uint8_t BottomRow() {
  return View.screenRows;
}

// A Repeat goes on after the last hit; before any hit it starts at the
// beginning of the range.
unsigned StartLine() {
  if (Search.repeating && Search.repeatStartLine != 0) return Search.repeatStartLine;
  return OutputRange.first;
}

// True when a plain Esc is waiting; any other waiting key is thrown away.
bool EscWaiting() {
  if (!KeyWaiting()) return false;
  const KeyPress key = ReadKeyPress();
  return key.code == kEsc && !key.extended;
}

void ShowProgress(unsigned n) {
  const int percent = ProgressPercent(n, OutputRange.first, OutputRange.last);
  PutText(kProgressColumn, BottomRow(), PromptAttribute, ProgressText(percent));
}

void ShowHit(uint16_t line, uint8_t position) {
  Search.repeatStartLine = static_cast<uint16_t>(line + 1);
  const uint8_t row = PlaceViewOnHit(line);
  DrawPage();
  MarkFoundText(line, row, position, Search.searchText.length);
  DrawStatusBars();
}

const char* FailureMessage() {
  if (Search.repeating) {
    return Search.localScope ? "- Repeat (local) search unsuccessful -"
                             : "- Repeat (global) search unsuccessful -";
  }
  return Search.localScope ? "- Local search unsuccessful -" : "- Global search unsuccessful -";
}

void ShowFailure() {
  PutText(1, BottomRow(), BodyAttribute, RepeatChar(80, ' '));
  PutTextCentred(1, 80, BottomRow(), kMessageForeground, kMessageBackground,
                 Counted(FailureMessage()));
  Pause(kFailurePause);
  DrawStatusBars();
}

// The last line of the chunk that starts at n: the line before the next
// keyboard test, or the range's end.
unsigned ChunkEnd(unsigned n, unsigned last) {
  return std::min(NextProgressLine(n) - 1, last);
}

}  // namespace

void RunSearchScan() {
  PutText(1, BottomRow(), PromptAttribute, Counted(" Searching (    ) "));
  const PreparedPattern prepared = PreparePattern(Search.pattern);
  const uint8_t separator = SeparatorFor(Search.pattern);
  const unsigned last = OutputRange.last;
  // A Repeat takes no progress step at the first line it examines.
  bool skipStep = Search.repeating;
  LineChunk chunk;
  for (unsigned n = StartLine(); n <= last;) {
    // Only the first line of a chunk can be a progress line.
    if (IsProgressLine(n) && !skipStep) {
      if (EscWaiting()) {
        DrawStatusBars();
        DrawPage();
        return;
      }
      ShowProgress(n);
    }
    skipStep = false;
    const unsigned end = ChunkEnd(n, last);
    FillLineChunk(n, end - n + 1, separator, chunk);
    const ChunkHit hit = FindInChunk(prepared, chunk);
    if (hit.position != 0) {
      ShowHit(static_cast<uint16_t>(hit.line), hit.position);
      return;
    }
    n = end + 1;
  }
  ShowFailure();
}
