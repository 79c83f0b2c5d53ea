// The one-line editor behind every text prompt: a field of a given width on
// one row, Ins toggling insert mode (TheConsole().insertMode) for the run.
#pragma once

#include <cstdint>

#include "common/counted_string.h"

struct [[nodiscard]] EditResult {
  CountedString text;
  uint8_t endKey;  // Enter, Esc, or Up or Down with the extended flag set
};

EditResult EditField(uint8_t startColumn, uint8_t row, uint8_t width, const CountedString& initial);

// Label, then an edit field of `width` cells in the field colours; `text` is
// the initial text in and the edited text out. Returns the ending key's code.
[[nodiscard]] uint8_t PromptField(uint8_t column, uint8_t row, uint8_t width,
                                  const CountedString& label, CountedString& text);
