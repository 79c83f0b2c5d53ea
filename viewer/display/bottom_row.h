// The small interactions on the bottom row that several commands share.
#pragma once

#include <cstdint>

#include "common/counted_string.h"
#include "console/console_state.h"

// 27 when the last bottom-row question, line edit or the section menu was left
// with Esc; AskText stores the code of the key that ended the edit.
extern uint8_t PromptCancelled;

void WriteAtCursor(const CountedString& text);
void WriteCentred(uint8_t leftColumn, uint8_t rightColumn, uint8_t row, TextAttribute attribute,
                  const CountedString& text);
void ShowMessageUntilEsc(const CountedString& message);
CountedString AskText(const CountedString& prompt, const CountedString& initial);
