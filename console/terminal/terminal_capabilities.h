// What the terminal can do and the byte strings that make it do it, read from
// its terminfo entry (ncursesw), with the common xterm forms where the entry
// is missing. Parametrised strings keep terminfo's form, for FormatCapability.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/terminal/cell_pen.h"
#include "console/terminal/key_decoder.h"

struct TerminalCapabilities {
  // Parametrised.
  std::string cursorAddress;  // cup: row, column (0-based)
  std::string scrollRegion;   // csr: top, bottom rows (0-based)
  std::string scrollUpBy;     // indn: lines; scrolls the region up
  std::string scrollDownBy;   // rin: lines; scrolls the region down
  std::string cursorRightBy;  // cuf: columns
  std::string cursorLeftBy;   // cub: columns
  std::string columnAddress;  // hpa: column (0-based)
  std::string rowAddress;     // vpa: row (0-based)
  std::string deleteChars;    // dch: characters, from the cursor to the row end
  std::string insertChars;    // ich: blanks, at the cursor
  std::string eraseChars;     // ech: characters, from the cursor on, which stays
  std::string setForeground;  // setaf: colour number
  std::string setBackground;  // setab: colour number
  std::string cursorStyle;    // Ss: DECSCUSR style number
  // Plain.
  std::string clearScreen, scrollUp /* ind */, scrollDown /* ri */;
  std::string clearToLineEnd;  // el
  // One step: cuu1, cud1 (often a line feed), cub1, cuf1; dch1.
  std::string cursorUp, cursorDown, cursorLeft, cursorRight, deleteChar;
  std::string resetAttributes, bold, blink, underline, reverse;
  std::string hideCursor, showCursor;
  std::string enterAlternateScreen, exitAlternateScreen;
  std::string autoWrapOff, autoWrapOn;
  std::string lineDrawingOn, lineDrawingOff, lineDrawingMap;
  std::string ringBell;
  int colours = 0;            // 0 when the terminal shows none
  bool directColour = false;  // the entry says it takes 24-bit colour (RGB or Tc)
  bool autoMargins = true;
  bool newlineGlitch = true;    // xenl: no wrap until the next character
  bool backgroundErase = true;  // bce: erased cells take the background in force
};

// The common xterm forms, 16 colours.
TerminalCapabilities XtermCapabilities();

// The capabilities of terminal type `term` (null: $TERM) on file `fd`, and
// the key sequences its entry names; an entry without a way to clear gets the
// xterm form of it. Nothing, with the reason for the user in `error`, when
// the type is not set, the terminfo database has no entry for it, or its
// entry cannot place the cursor (dumb): no page can be shown there.
[[nodiscard]] std::optional<TerminalCapabilities> LoadTerminalCapabilities(
    const char* term, int fd, std::vector<KeySequence>& keys, std::string& error);

// The colours the reader uses on a terminal with these capabilities, given
// the COLORTERM and NO_COLOR variables (null: not set). NO_COLOR set and not
// empty, or a terminal without colour sequences or with fewer than eight
// colours: monochrome. Otherwise 24-bit where COLORTERM says "truecolor" or
// "24bit" or the entry says RGB or Tc, else 16 or 8 colours by the entry.
ColourDepth ColourDepthOf(const TerminalCapabilities& caps, const char* colorTerm,
                          const char* noColor);

// A parametrised capability with its arguments filled in.
std::string FormatCapability(const std::string& capability, int first, int second = 0);
