// The main loop: each key is folded to upper case (extended scan codes too,
// which is how Ctrl-PgDn, scan code 118, arrives as 86) and looked up in one
// of two small tables, extended keys and plain keys; unlisted keys do nothing.
#include "viewer/main_loop.h"

#include <algorithm>
#include <array>

#include "console/cursor.h"
#include "console/key_codes.h"
#include "console/keyboard.h"
#include "console/program_end.h"
#include "console/screen_writer.h"
#include "manuscript/manuscript_image.h"
#include "output/printing.h"
#include "output/send_to_file.h"
#include "search/hit_display.h"
#include "search/text_search.h"
#include "viewer/display/bottom_row.h"
#include "viewer/display/colour_schemes.h"
#include "viewer/display/key_question.h"
#include "viewer/display/page_display.h"
#include "viewer/display/page_height.h"
#include "viewer/display/status_lines.h"
#include "viewer/display/viewer_state.h"
#include "viewer/information_box.h"
#include "viewer/scheme_cycle.h"
#include "viewer/section_menu.h"
#include "viewer/startup.h"

namespace {

// Right arrow and Tab widen the shift only up to here, so it stays within
// 186 by the arrow and 193 by Tab.
constexpr uint8_t kLastWideningShift = 185;
constexpr uint8_t kTabShift = 8;

// Lines moved by a page key: one less than the text rows, so one stays.
uint16_t PageStep() {
  return static_cast<uint16_t>(View().screenRows - 3);
}
uint16_t TextRows() {
  return static_cast<uint16_t>(View().screenRows - 2);
}

void ShowFromLine(uint16_t line) {
  SetTopLine(line);
  DrawPage();
}

void PageDown() {
  if (View().currentLine + PageStep() < View().lineCount) {
    ShowFromLine(static_cast<uint16_t>(View().currentLine + PageStep()));
  }
}

void PageUp() {
  if (View().linesAbove == 0) return;
  ShowFromLine(
      View().currentLine < TextRows() ? 1 : static_cast<uint16_t>(View().currentLine - PageStep()));
}

void GoHome() {
  ShowFromLine(1);
}

void GoEnd() {
  if (TextRows() < View().lineCount)
    ShowFromLine(static_cast<uint16_t>(View().lineCount - PageStep()));
}

void ShiftLeft() {
  if (View().shift == 0) return;
  --View().shift;
  DrawPage();
}

void ShiftRight() {
  if (View().shift > kLastWideningShift) return;
  ++View().shift;
  DrawPage();
}

void TabRight() {
  if (View().shift > kLastWideningShift) return;
  View().shift = static_cast<uint8_t>(View().shift + kTabShift);
  DrawPage();
}

void TabLeft() {
  View().shift = View().shift >= kTabShift ? static_cast<uint8_t>(View().shift - kTabShift) : 0;
  DrawPage();
}

void RepeatSearch() {
  if (TheSearch().searchText.empty()) return;
  TheSearch().repeating = true;
  FindText();
  TheSearch().repeating = false;
}

void OpenMenu() {
  if (Header().menuCount() > 1) SectionMenu();
}

void Print() {
  if (OffersPrinting(Header().outputPermissions())) PrintRange();
}

void SendFile() {
  if (OffersSendToFile(Header().outputPermissions())) SendToFile();
}

// The quit question stands in light grey on black and takes Enter, Esc, N or
// Y, extended or not.
void AskToQuit() {
  const KeyQuestionLook look{MakeAttribute(colour::kLightGrey, colour::kBlack), 3, true};
  const uint8_t answer =
      AskSingleKey(Counted("  Quit? (Y/N) Y  "), {key::kEnter, key::kEsc, 'N', 'Y'}, look);
  if (answer == key::kEnter || answer == 'Y') {
    ShutDown();
    EndProgram(0);
  }
  DrawStatusBars();
}

void DoNothing() {}

using KeyHandler = void (*)();
using KeyTable = std::array<KeyHandler, 256>;

struct KeyBinding {
  uint8_t code;
  KeyHandler handler;
};

// Codes as they stand after folding: Ctrl-PgDn arrives 32 lower, on the code
// that Shift-F3 also has.
constexpr KeyBinding kExtendedBindings[] = {
    {key::kUp, LineUp},        {key::kDown, LineDown},
    {key::kPgDn, PageDown},    {key::kPgUp, PageUp},
    {key::kHome, GoHome},      {key::kCtrlPgUp, GoHome},
    {key::kEnd, GoEnd},        {UpperCaseKey(key::kCtrlPgDn), GoEnd},
    {key::kLeft, ShiftLeft},   {key::kRight, ShiftRight},
    {key::kShiftTab, TabLeft}, {key::kAltC, CycleScheme},
};

constexpr KeyBinding kPlainBindings[] = {
    {key::kSpace, LineDown}, {key::kTab, TabRight}, {'I', InformationBox}, {'F', FindText},
    {'R', RepeatSearch},     {'M', OpenMenu},       {'P', Print},          {'T', SendFile},
    {key::kEsc, AskToQuit},
};

template <size_t N>
KeyTable MakeKeyTable(const KeyBinding (&bindings)[N]) {
  KeyTable table;
  table.fill(DoNothing);
  for (const KeyBinding& b : bindings) table[b.code] = b.handler;
  return table;
}

const KeyTable& ExtendedKeys() {
  static const KeyTable table = MakeKeyTable(kExtendedBindings);
  return table;
}

const KeyTable& PlainKeys() {
  static const KeyTable table = MakeKeyTable(kPlainBindings);
  return table;
}

// The key to dispatch. While the loop waits for it, the viewer record says
// so: nothing of a command is on the screen then. The page takes a new
// terminal height at once, and one that came while a command had the screen
// when that command has ended; a search hit keeps its mark through both
// until the view moves.
KeyPress ReadCommandKey() {
  for (;;) {
    FitPageToTerminal();
    KeepHitOnPage();
    TheViewer().mainLoopWaiting = true;
    const InputEvent input = ReadKeyOrResize();
    TheViewer().mainLoopWaiting = false;
    if (input.kind == InputEvent::kKey) return input.key;
  }
}

}  // namespace

void MainLoop() {
  for (;;) {
    KeyPress key = ReadCommandKey();
    uint8_t code = UpperCaseKey(key.code);
    (key.extended ? ExtendedKeys() : PlainKeys())[code]();
    DrawBottomStatus();
    if (!key.extended && code == 'Q') return;
  }
}
