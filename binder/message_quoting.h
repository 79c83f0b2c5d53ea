// The binder's messages echo what an author or a user wrote (a directive's
// name, an inline code, a file name), and they go to a terminal. Every
// message is quoted here on its way out, so that no character in it can act
// on the terminal: no escape sequence can set a title, clear the screen or
// reorder what is shown.
#pragma once

#include <string>
#include <string_view>

// True for the characters a terminal may act on instead of showing: the C0
// controls, DEL, the C1 controls (U+0080 to U+009F), and the format controls
// that change direction or lines (U+061C, U+200E, U+200F, U+2028 to U+202E,
// U+2066 to U+206F).
bool IsTerminalControl(char32_t c);

// `text` with each such character written as its name (U+001B) and each byte
// that is not part of valid UTF-8 as \xHH; everything else as it is.
// Quoting quoted text changes nothing.
std::string QuotedForTerminal(std::string_view text);
