// Keys for the programs on the emulated terminal, in two forms: the bytes
// xterm sends in its normal modes, typed as they stand (what tests of a key
// decoder want), and keys named for the emulated terminal to encode in the
// modes the program set, as a real terminal would (application cursor keys
// turn Down into ESC O B).
#pragma once

#include <string_view>

// Keys as xterm sends them (normal cursor-key mode).
namespace xterm {
inline constexpr std::string_view kUp = "\x1b[A", kDown = "\x1b[B", kRight = "\x1b[C",
                                  kLeft = "\x1b[D", kHome = "\x1b[H", kEnd = "\x1b[F",
                                  kPageUp = "\x1b[5~", kPageDown = "\x1b[6~", kInsert = "\x1b[2~",
                                  kDelete = "\x1b[3~", kCtrlPageUp = "\x1b[5;5~",
                                  kCtrlPageDown = "\x1b[6;5~", kShiftTab = "\x1b[Z",
                                  kShiftF3 = "\x1b[1;2R", kF1 = "\x1bOP", kF10 = "\x1b[21~",
                                  kEsc = "\x1b", kEnter = "\r", kBackspace = "\x7f",
                                  kCtrlC = "\x03", kCtrlZ = "\x1a";
}  // namespace xterm

// Keys the emulated terminal encodes itself (VtermScreen::KeyBytes,
// PtyProgram::Press).
enum class TerminalKey {
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kEnter,
  kEscape
};
