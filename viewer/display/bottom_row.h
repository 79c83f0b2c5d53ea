// The small interactions on the bottom row that several commands share.
#pragma once

#include <cstdint>
#include <optional>

#include "common/counted_string.h"
#include "console/console_state.h"
#include "viewer/display/viewer_state.h"

void WriteAtCursor(const CountedString& text);
void ShowMessageUntilEsc(const CountedString& message);
// A one-line text prompt on the bottom row, `initial` offered for editing: the
// text as the key that ended the edit left it, or nothing after Esc.
[[nodiscard]] std::optional<CountedString> AskText(const CountedString& prompt,
                                                   const CountedString& initial);
