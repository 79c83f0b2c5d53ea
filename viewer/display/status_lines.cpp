// The two status lines: the top bar (title, current section's title, the
// info/menu words) and the bottom line (last shown line, percentage, keys,
// the output words the manuscript offers).
#include "viewer/display/status_lines.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "console/screen_writer.h"
#include "manuscript/manuscript_image.h"
#include "viewer/display/colour_schemes.h"
#include "viewer/display/viewer_state.h"

namespace {

constexpr uint8_t kUpArrowGlyph = 24;
constexpr uint8_t kDownArrowGlyph = 25;
constexpr uint8_t kSectionSignGlyph = 21;
// The longer and shorter menu words in TopBar are both 16 characters, so with this field the bar
// comes to 80.
constexpr size_t kTitleFieldWidth = 64;
// Width of the longest answer of OutputWords, "<P>rint, <T>o file,". Shorter ones are padded to
// it, so the quit word keeps its column.
constexpr size_t kOutputWordsWidth = 19;

std::string OutputWords(uint8_t permissions) {
  switch (permissions) {
    case kOutputPrint:
      return "<P>rint, ";
    case kOutputFile:
      return "<T>o file,";
    case kOutputBoth:
      return "<P>rint, <T>o file,";
    default:
      return "";
  }
}

CountedString TopBar(ManuscriptHeader header) {
  std::string bar(AsView(header.title()));
  // Cuts a longer title as well as padding a shorter one.
  bar.resize(kTitleFieldWidth, ' ');
  bar += header.menuCount() > 0 ? " <I>nfo, <M>enu " : "         <I>nfo ";
  return Counted(bar);
}

CountedString BottomLine(ManuscriptHeader header) {
  // The ten blanks leave room for the position that DrawBottomStatus writes over them.
  std::string line = " L: " + std::string(10, ' ');
  line += static_cast<char>(kUpArrowGlyph);
  line += '/';
  line += static_cast<char>(kDownArrowGlyph);
  line += ", PgUp/Dn,Hm,End, <F>ind, <R>epeat, ";
  std::string words = OutputWords(header.outputPermissions());
  words.resize(kOutputWordsWidth, ' ');
  line += words + " <Q>uit ";
  return Counted(line);
}

// The menu title of the section that holds `line`; lines in front of the
// first section take title 1.
unsigned SectionTitleNumber(ManuscriptHeader header, uint16_t line) {
  unsigned count = header.menuCount();
  for (unsigned k = 1; k < count; ++k) {
    if (header.sectionFirstLine(k + 1) > line) return k;
  }
  return count;
}

// `lineCount` must not be zero. 25 of 200 gives 12.5, shown as 13.
int PercentShown(unsigned last, unsigned lineCount) {
  double percent = static_cast<double>(last) / lineCount * 100.0;
  return static_cast<int>(std::round(percent));  // halves away from zero
}

}  // namespace

// The full bars go first, since DrawBottomStatus then writes the position and the section title
// over them.
void DrawStatusBars() {
  ManuscriptHeader header = Header();
  PutText(1, 1, TheViewer().statusAttribute, TopBar(header));
  WriteCentred(1, kScreenColumns, View().screenRows, TheViewer().statusAttribute,
               BottomLine(header));
  DrawBottomStatus();
}

void DrawBottomStatus() {
  ManuscriptHeader header = Header();
  unsigned lineCount = View().lineCount == 0 ? 1 : View().lineCount;
  // There are screenRows - 2 text rows, so 25 rows from the top give 23; the view may reach past
  // the end, hence the cut.
  unsigned last = View().linesAbove + View().screenRows - 2u;
  if (last > lineCount) last = lineCount;
  char position[32];
  // Always ten characters, as a 16-bit line number has at most five digits and the percentage
  // stops at 100, so each position fully covers the previous one.
  std::snprintf(position, sizeof position, "%5u%4d%%", last, PercentShown(last, lineCount));
  PutText(4, View().screenRows, TheViewer().statusAttribute, Counted(position));

  // Also keeps SectionTitleNumber from returning title 0.
  if (header.menuCount() == 0) return;
  CountedString title;
  AppendChar(title, kSectionSignGlyph);
  AppendChar(title, '-');
  AppendText(title, header.menuTitle(SectionTitleNumber(header, View().currentLine)));
  WriteCentred(23, 64, 1, TheViewer().statusAttribute, title);
}
