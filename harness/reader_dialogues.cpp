/*
 * Walks a scripted exchange over a PtyProgram in which each wait gates the next keystroke, and the
 * first wait that fails ends the exchange with nothing more typed.
 */
#include "harness/reader_dialogues.h"

#include <string>

#include "harness/xterm_keys.h"

bool OpenPage(PtyProgram& reader) {
  if (!reader.WaitForText("Use arrow keys or type letters:")) return false;
  reader.Type(xterm::kEnter);
  // Looks at the bottom row only, so "<Q>uit" elsewhere on the screen does not count.
  return reader.WaitUntil(
      [](const VtermScreen& s) { return s.RowText(s.rows()).find("<Q>uit") != std::string::npos; });
}

std::string PrintWholeManuscript(PtyProgram& reader, char kind, char pause) {
  const struct {
    const char* question;
    std::string answer;
  } steps[] = {
      {"<H>ewlett Packard laser compatible or <E>pson dot matrix compatible", {kind}},
      {"<W>hole manuscript", "w"},
      {"Printing page length:", std::string(xterm::kEnter)},
      {"Pause after each page", {pause}},
  };
  reader.Type("p");
  for (const auto& step : steps) {
    if (!reader.WaitForText(step.question)) return step.question;
    reader.Type(step.answer);
  }
  return "";
}
