// The recording edge: a frame kept at every present, the keyboard tests
// counted at every read.
#include "tests/support/recording_edge.h"

#include "tests/support/grid_dump.h"

void RecordingEdge::Present(Console& console) {
  ScriptedEdge::Present(console);
  frames.push_back({RowText(console.screenRows), RowAttributes(console.screenRows),
                    console.cursorColumn,
                    console.cursorShape.startLine <= console.cursorShape.endLine,
                    printer ? printer->bytes.size() : 0});
}

InputEvent RecordingEdge::ReadInput() {
  pollsAtLastRead = polls;
  return ScriptedEdge::ReadInput();
}
