// The keyboard service: keys from the edge with their extended flag, the
// keyboard break, pauses and upper-casing. Every wait shows the grid first,
// so what the reader painted is on the screen while the user decides; a read
// that does not wait, because the key is typed ahead, shows nothing, so that
// a burst of keys costs one frame at its end and not one frame a key. A
// command that tests the keyboard often can have the grid shown only when the
// last frame is a while ago: its progress then reaches the screen on a long
// run, and a short one does not spend its time presenting figures nobody
// could read.
#include "console/keyboard.h"

#include "console/console_output.h"
#include "console/console_state.h"
#include "console/line_editor.h"
#include "console/program_end.h"
#include "console/screen_size.h"
#include "console/screen_writer.h"

namespace {

constexpr int kBreakStatus = 255;
constexpr int kNoInputStatus = 1;
// The least time from one frame to the next at KeyWaitingAtFrameRate.
constexpr uint64_t kFrameIntervalMs = 50;

void PresentGrid() {
  Console& console = TheConsole();
  if (!console.edge) return;
  console.edge->Present(console);
  console.framePresented = true;
  console.lastFrameAt = console.edge->Milliseconds();
}

void PresentGridWhenDue() {
  Console& console = TheConsole();
  if (!console.edge) return;
  if (!console.framePresented ||
      console.edge->Milliseconds() - console.lastFrameAt >= kFrameIntervalMs)
    PresentGrid();
}

bool EdgeKeyWaiting() {
  ConsoleEdge* edge = TheConsole().edge;
  return edge && edge->KeyWaiting();
}

// The user pressed Ctrl-Break: "^C" stays on the screen and on the terminal
// given back, and the program ends at once, without the normal shutdown.
[[noreturn]] void EndOnKeyboardBreak() {
  WriteText("^C");
  WriteLineEnd();
  Console& console = TheConsole();
  console.edge->Farewell("^C\n");
  console.edge->Present(console);
  EndProgram(kBreakStatus);
}

}  // namespace

// A height the grid cannot take never comes from the edge and is passed over.
InputEvent ReadKeyOrResize() {
  ConsoleEdge* edge = TheConsole().edge;
  if (!edge) EndProgram(kNoInputStatus);
  if (!edge->TypedAhead()) PresentGrid();
  for (;;) {
    const InputEvent event = edge->ReadInput();
    switch (event.kind) {
      case InputEvent::kKeyboardBreak:
        EndOnKeyboardBreak();
      case InputEvent::kEndOfInput:
        EndProgram(kNoInputStatus);  // no terminal left to show or restore anything
      case InputEvent::kKey:
        return event;
      case InputEvent::kResize:
        if (event.rows < kLeastScreenRows) break;
        NoteTerminalRows(event.rows);
        return event;
    }
  }
}

KeyPress ReadKeyPress() {
  for (;;) {
    const InputEvent event = ReadKeyOrResize();
    if (event.kind == InputEvent::kKey) return event.key;
  }
}

bool KeyWaiting() {
  PresentGrid();
  return EdgeKeyWaiting();
}

bool KeyWaitingAtFrameRate() {
  const bool waiting = EdgeKeyWaiting();
  PresentGridWhenDue();
  return waiting;
}

void Pause(unsigned milliseconds) {
  PresentGrid();
  if (ConsoleEdge* edge = TheConsole().edge) edge->Sleep(milliseconds);
}

void Bell() {
  if (ConsoleEdge* edge = TheConsole().edge) edge->Bell();
}

CountedString UpperCaseString(const CountedString& text) {
  CountedString upper = text;
  for (uint8_t i = 0; i < upper.length; ++i) upper[i] = UpperCaseKey(upper[i]);
  return upper;
}

// Cell writes never wait for a retrace on a terminal, so there is no adapter
// to probe beyond the display kind.
void StartKeyboardService() {
  Console& console = TheConsole();
  console.insertMode = true;
  console.monochromeDisplay = GetVideoMode() == 7;
}
