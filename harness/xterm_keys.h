// Keys as bytes, typed as they stand: what xterm sends in its normal modes,
// for tests of a key decoder. A key the emulated terminal is to encode in the
// modes the program set, as a real terminal would (application cursor keys
// turn Down into ESC O B), is pressed by libvterm's name for it instead
// (PtyProgram::Press(VTERM_KEY_DOWN)).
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
