// The terminal session: the one owner of the user's terminal while the reader
// runs. Every mode it sets (raw input, the alternate screen, no autowrap...)
// pushes the bytes that undo it; every way out (normal end, std::exit, a
// suspend, every signal whose default action ends the program, the crash
// signals included) runs the same undo list, from a pre-built buffer so that
// a signal handler can run it too. A crash signal then ends the program as
// it would have ended without the session.
#pragma once

#include <string>
#include <string_view>

// Puts the terminal on `inputFd` into raw mode (no echo, no line editing, no
// signal keys: Ctrl-C and Ctrl-Z arrive as bytes 3 and 26) and installs the
// signal handling. False, with the reason in `error`, when it cannot.
[[nodiscard]] bool EnterTerminalSession(int inputFd, int outputFd, std::string& error);

// Sends `enter` now and keeps it to send again after a suspend; `undo` runs
// before all undo bytes pushed earlier.
void PushTerminalMode(std::string_view enter, std::string_view undo);

// The undo of what depends on the terminal's size (the scroll region made the
// whole terminal again): it runs first of all whenever the terminal is given
// back, and each call replaces the one before, as the size changes.
void SetSizeUndo(std::string_view undo);

// Writes all of `bytes` to the terminal while the session holds it.
void SendToTerminal(std::string_view bytes);

// Text printed on the user's own screen once the session has ended.
void AddFarewell(std::string_view bytes);

// Gives the terminal back: the undo bytes, then the original modes, then the
// farewell text. Later calls do nothing.
void LeaveTerminalSession();

// Stops the program the way Ctrl-Z does elsewhere: the terminal is given
// back, the shell takes over, and on return the modes are set again and a
// repaint is requested.
void SuspendTerminalSession();

// A file descriptor that becomes readable when a signal has left news: a
// repaint to do (after a suspend), a size to look at again (after SIGWINCH
// or a suspend) or a keyboard break (SIGINT).
int TerminalWakeFd();
[[nodiscard]] bool TakeRepaintRequest();
[[nodiscard]] bool TakeResizeRequest();
[[nodiscard]] bool TakeBreakRequest();
