// The pen a cell is drawn with on the terminal: terminal colour numbers and
// the bold, blink, underline and reverse flags that stand for one text
// attribute on a 24-bit, a 16-colour, an 8-colour or a monochrome terminal.
#pragma once

#include <cstdint>

#include "console/console_state.h"

enum PenFlag : uint8_t { kPenBold = 1, kPenBlink = 2, kPenUnderline = 4, kPenReverse = 8 };

// Foreground and background are terminal colour numbers (0 to 15, ANSI
// order), or kDefaultColour where the terminal's own colours stand.
inline constexpr uint8_t kDefaultColour = 0xFF;

struct Pen {
  uint8_t foreground = kDefaultColour;
  uint8_t background = kDefaultColour;
  uint8_t flags = 0;
  bool operator==(const Pen&) const = default;
};

// What the terminal can show: any 24-bit colour (the 16 colours then go out
// as their exact PC palette values), 16 colours or more, 8 colours, or none
// (the monochrome display's rules then apply).
enum class ColourDepth : uint8_t { kMonochrome, kEight, kSixteen, kDirect };

struct PenMode {
  ColourDepth depth = ColourDepth::kSixteen;
  bool blinkEnabled = true;  // bit 7 blinks; false: bit 7 brightens the background
};

// A cell as the terminal should show it: its pen and whether its character
// shows at all (the monochrome display hides black on black).
struct CellLook {
  Pen pen;
  bool visible = true;
};

// The terminal colour number of a PC colour 0 to 15 (PC 1 is blue, 4 red).
uint8_t TerminalColour(uint8_t pcColour);

struct Rgb {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const Rgb&) const = default;
};

// The exact colour of terminal colour 0 to 15 on the PC text screen (the
// CGA/VGA text palette: dark colours at AAh, bright ones with 55h added,
// brown with its green halved).
Rgb TextModeRgb(uint8_t terminalColour);

CellLook LookOf(TextAttribute attribute, const PenMode& mode);
