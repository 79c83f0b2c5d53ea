// The whole / section / screen question that sets the shared line range. The
// search keeps its range in the same record, so a range chosen here is also
// the one a later Repeat scans.
#include "viewer/display/line_range.h"

#include <algorithm>

#include "console/key_codes.h"
#include "console/screen_size.h"
#include "manuscript/line_index.h"
#include "manuscript/manuscript_image.h"
#include "viewer/display/bottom_row.h"
#include "viewer/display/colour_schemes.h"
#include "viewer/display/key_question.h"
#include "viewer/display/status_lines.h"
#include "viewer/display/viewer_state.h"

namespace {

constexpr char kRangePrompt[] =
    " <W>hole manuscript, <S>ection only, or s<C>reen only ? (or Esc) S ";

// The lines now on the text rows the user sees, cut at the manuscript's last
// line: on a terminal lowered while the question stands, only those above its
// bottom line.
LineRange ScreenRange() {
  const unsigned textRowsInSight = TopRowsInSight() - 1u;  // rows 2 and on
  const unsigned last =
      std::min<unsigned>(View().linesAbove + textRowsInSight, Header().lineCount());
  return {static_cast<uint16_t>(View().linesAbove + 1), static_cast<uint16_t>(last)};
}

LineRange RangeFor(uint8_t answer) {
  switch (answer) {
    case 'S':
      return {SectionFirstLine(View().currentLine), SectionLastLine(View().currentLine)};
    case 'C':
      return ScreenRange();
    default:
      return {1, Header().lineCount()};
  }
}

}  // namespace

bool ChooseOutputRange() {
  uint8_t answer = AskSingleKey(Counted(kRangePrompt), {'W', 'S', 'C', key::kEnter, key::kEsc});
  const bool chosen = answer != key::kEsc;
  if (chosen) {
    // Enter is taken as S before the no-sections rule, so that Enter on a
    // manuscript without sections gives the whole manuscript.
    if (answer == key::kEnter) answer = 'S';
    if (answer == 'S' && Header().sectionCount() == 0) answer = 'W';
    TheViewer().range = RangeFor(answer);
  }
  UseBodyAttribute();
  DrawStatusBars();
  return chosen;
}
