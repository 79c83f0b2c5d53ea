// The range of lines an output command (or the search) works on.
#pragma once

#include <cstdint>

struct OutputRangeRecord {
  uint16_t first = 1;
  uint16_t last = 0;
};

extern OutputRangeRecord OutputRange;

// Asks whole / section / screen on the bottom row; sets PromptCancelled.
void ChooseOutputRange();
