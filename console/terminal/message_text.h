// Text from outside the reader (an environment variable) shown in one of its
// messages. A message goes to the user's terminal, where a control character
// could move the cursor, retitle the window or clear the screen, and a
// bidirectional control could reorder what the user reads: each such
// character is written as its code point (U+001B), a byte that is not UTF-8
// as its value (\x9B), and everything else as it stands.
#pragma once

#include <string>
#include <string_view>

std::string ShownInMessage(std::string_view text);
