// Control sequences in a program's output (PtyProgram::output()), read for
// what they leave set: a test of a clean exit checks that every mode a
// program turned on was turned off again, whatever the emulator makes of it.
#pragma once

#include <map>
#include <string_view>

// The DEC private modes (CSI ? n h / l) that `bytes` set or reset, each with
// the state the last of them left it in.
std::map<int, bool> LastPrivateModes(std::string_view bytes);

// The style number of the last cursor style sequence (DECSCUSR, CSI n SP q)
// in `bytes`, or -1 when there is none.
int LastCursorStyle(std::string_view bytes);
