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
#include "viewer/display/line_range.h"
#include "viewer/display/status_lines.h"
#include "viewer/display/viewer_state.h"

namespace {

constexpr uint8_t kSearchTextCapacity = 80;

// Asks for the text; false when the prompt was left with Esc, which keeps the
// search text and the pattern as they were.
bool AskSearchText() {
  CountedString text = AskText(Counted("Text to find: "), TheSearch().searchText);
  if (TheViewer().promptCancelled == key::kEsc) return false;
  Truncate(text, kSearchTextCapacity);
  TheSearch().searchText = text;
  TheSearch().pattern = UpperCaseString(text);
  return true;
}

// a to z as A to Z, as UpperCaseString folds them.
uint8_t UpperCaseKey(uint8_t code) {
  return code >= 'a' && code <= 'z' ? static_cast<uint8_t>(code - 'a' + 'A') : code;
}

// The first key that answers the scope question: G, L, Enter or Esc, with
// letters folded to upper case; extended keys and other characters are ignored.
uint8_t ReadScopeAnswer() {
  for (;;) {
    const KeyPress key = ReadKeyPress();
    if (key.extended) continue;
    const uint8_t answer = UpperCaseKey(key.code);
    if (answer == 'G' || answer == 'L' || answer == key::kEnter || answer == key::kEsc)
      return answer;
  }
}

// " <G>lobal or <L>ocal search? " with the scope in force shown after it and
// the cursor on that letter. Sets the scope and PromptCancelled.
void AskScope() {
  CurrentAttribute() = TheViewer().promptAttribute;
  MoveCursor(1, View().screenRows);
  WriteAtCursor(Counted(" <G>lobal or <L>ocal search? "));
  WriteAtCursor(Counted(TheSearch().localScope ? "L " : "G "));
  MoveCursor(static_cast<uint8_t>(CursorColumn() - 2), CursorRow());
  ShowCursor();
  const uint8_t answer = ReadScopeAnswer();
  if (answer == 'G') TheSearch().localScope = false;
  if (answer == 'L') TheSearch().localScope = true;
  if (answer == key::kEsc) TheViewer().promptCancelled = key::kEsc;
  HideCursor();
  CurrentAttribute() = TheViewer().bodyAttribute;
  DrawStatusBars();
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
  AskScope();
  // The range follows the scope shown even when the question was cancelled.
  SetRangeForScope();
  if (TheViewer().promptCancelled == key::kEsc) {
    DrawStatusBars();
    return false;
  }
  return true;
}

}  // namespace

SearchState& TheSearch() {
  static SearchState search;
  return search;
}

void ResetSearchState() {
  TheSearch() = SearchState{};
}

void FindText() {
  TheViewer().promptCancelled = 0;
  if (!TheSearch().repeating && !AskFindQuestions()) return;
  RunSearchScan();
}
