// The small interactions on the bottom row that several commands share.
#pragma once

#include <cstdint>

#include "common/counted_string.h"
#include "console/console_state.h"
#include "viewer/display/viewer_state.h"

// The questions below store in TheViewer().promptCancelled whether they were
// left with Esc.

void WriteAtCursor(const CountedString& text);
void WriteCentred(uint8_t leftColumn, uint8_t rightColumn, uint8_t row, TextAttribute attribute,
                  const CountedString& text);
void ShowMessageUntilEsc(const CountedString& message);
CountedString AskText(const CountedString& prompt, const CountedString& initial);
