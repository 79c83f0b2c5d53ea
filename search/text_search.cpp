// Find and Repeat. The SearchState is the search's own record for the run:
// the text as typed, its upper-cased pattern, the scope and where a Repeat
// goes on. Find asks for the text and the scope and keeps its range in the
// shared LineRange; Repeat asks nothing and scans that range again.
#include "search/text_search.h"

#include "console/cursor.h"
#include "console/key_codes.h"
#include "console/keyboard.h"
#include "manuscript/line_index.h"
#include "manuscript/manuscript_image.h"
#include "search/search_scan.h"
#include "viewer/display/bottom_row.h"
#include "viewer/display/colour_schemes.h"
#include "viewer/display/key_question.h"
#include "viewer/display/line_range.h"
#include "viewer/display/status_lines.h"
#include "viewer/display/viewer_state.h"

namespace {

constexpr uint8_t kSearchTextCapacity = 80;

// Asks for the text; false when the prompt was left with Esc, which keeps the
// search text and the pattern as they were.
bool AskSearchText() {
  std::optional<CountedString> text = AskText(Counted("Text to find: "), TheSearch().searchText);
  if (!text) return false;
  Truncate(*text, kSearchTextCapacity);
  TheSearch().searchText = *text;
  TheSearch().pattern = UpperCaseString(*text);
  return true;
}

// " <G>lobal or <L>ocal search? " with the scope in force shown after it and
// the cursor on that letter. Sets the scope; false after Esc.
bool AskScope() {
  CountedString prompt = Counted(" <G>lobal or <L>ocal search? ");
  AppendText(prompt, TheSearch().localScope ? "L " : "G ");
  const uint8_t answer = AskSingleKey(prompt, {'G', 'L', key::kEnter, key::kEsc});
  if (answer == 'G') TheSearch().localScope = false;
  if (answer == 'L') TheSearch().localScope = true;
  CurrentAttribute() = TheViewer().bodyAttribute;
  DrawStatusBars();
  return answer != key::kEsc;
}

// The range of the scope: the whole manuscript, or the section that holds
// the line on the first text row.
void SetRangeForScope() {
  if (TheSearch().localScope) {
    TheViewer().range.first = SectionFirstLine(View().currentLine);
    TheViewer().range.last = SectionLastLine(View().currentLine);
  } else {
    TheViewer().range.first = 1;
    TheViewer().range.last = Header().lineCount();
  }
}

// The questions of Find; false when the command ends there.
bool AskFindQuestions() {
  if (!AskSearchText()) {
    DrawStatusBars();
    return false;
  }
  const bool scopeChosen = AskScope();
  // The range follows the scope shown even when the question was cancelled.
  SetRangeForScope();
  if (!scopeChosen) {
    DrawStatusBars();
    return false;
  }
  return true;
}

}  // namespace

void FindText() {
  if (!TheSearch().repeating && !AskFindQuestions()) return;
  RunSearchScan();
}
