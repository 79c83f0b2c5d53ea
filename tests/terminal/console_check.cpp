// A small program on the terminal edge alone, for the emulated-terminal
// tests and for a look by eye: all 256 glyphs, the colours and a frame, and
// each key as the edge decodes it. q quits, b switches bit 7 between bright
// backgrounds and blinking, Ctrl-C is the keyboard break (status 255).
#include <cstdio>
#include <string>
#include <string_view>

#include "console/console_state.h"
#include "console/terminal/terminal_edge.h"

namespace {

constexpr unsigned kKeyRow = 9;

void Put(Console& console, unsigned column, unsigned row, uint8_t attribute,
         std::string_view text) {
  size_t at = (row - 1) * kRowBytes + (column - 1) * 2;
  for (char c : text) {
    if (at + 1 >= console.cells.size()) return;
    console.cells[at++] = static_cast<uint8_t>(c);
    console.cells[at++] = attribute;
  }
}

void PutLine(Console& console, unsigned row, uint8_t attribute, std::string text) {
  text.resize(kScreenColumns, ' ');
  Put(console, 1, row, attribute, text);
}

// Row 1 the title; rows 2 to 5 the bytes 0 to 255, 64 to a row; row 6 the
// 16 foregrounds on black and the 16 backgrounds under white; row 7 the
// attributes the monochrome display knows; row 8 a frame; the bottom row
// the number of rows.
void DrawChart(Console& console) {
  PutLine(console, 1, 0x1F, "CONSOLE CHECK  q quits, b switches blinking");
  for (unsigned b = 0; b < 256; ++b)
    Put(console, b % 64 + 1, b / 64 + 2, 0x07, std::string(1, static_cast<char>(b)));
  for (unsigned c = 0; c < 16; ++c) {
    Put(console, c + 1, 6, static_cast<uint8_t>(c), "#");
    Put(console, c + 17, 6, static_cast<uint8_t>((c << 4) | 0x0F), "x");
  }
  const uint8_t monochrome[] = {0x07, 0x0F, 0x70, 0x01, 0x09, 0x87, 0x00};
  for (unsigned i = 0; i < sizeof monochrome; ++i) Put(console, i + 1, 7, monochrome[i], "M");
  Put(console, 1, 8, 0x07, "\xda\xc4\xc4\xbf \xc9\xcd\xcd\xbb \xb0\xb1\xb2\xdb");
  PutLine(console, console.screenRows, 0x70,
          "BOTTOM ROW " + std::to_string(console.screenRows) +
              (console.colourDisplay ? " COLOUR" : " MONOCHROME"));
}

void ShowKey(Console& console, unsigned count, const KeyPress& key) {
  PutLine(console, kKeyRow, 0x07,
          "KEY #" + std::to_string(count) + " code=" + std::to_string(key.code) +
              " ext=" + (key.extended ? "1" : "0") + " ");
}

}  // namespace

int main() {
  TerminalFacts facts;
  std::string error;
  std::unique_ptr<ConsoleEdge> edge = OpenTerminalEdge(facts, error);
  if (!edge) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  Console console;
  console.screenRows = facts.rows;
  console.cells.assign(facts.rows * kRowBytes, 0);
  console.colourDisplay = facts.colourDisplay;
  console.blinkEnabled = false;
  console.cursorShape = {14, 0};
  console.edge = edge.get();
  for (unsigned row = 1; row <= facts.rows; ++row) PutLine(console, row, 0x07, "");
  DrawChart(console);
  PutLine(console, kKeyRow, 0x07, "KEY #0");
  for (unsigned count = 1;; ++count) {
    edge->Present(console);
    InputEvent event = edge->ReadInput();
    if (event.kind == InputEvent::kKeyboardBreak) {
      edge->Farewell("^C\n");
      return 255;
    }
    if (event.kind == InputEvent::kEndOfInput) return 0;
    if (event.kind != InputEvent::kKey) continue;
    const KeyPress key = event.key;
    if (!key.extended && key.code == 'q') return 0;
    if (!key.extended && key.code == 'b') console.blinkEnabled = !console.blinkEnabled;
    ShowKey(console, count, key);
  }
}
