// Program-wide values that start-up sets and the commands read.
#pragma once

#include <cstdint>

#include "common/counted_string.h"
#include "console/console_state.h"

extern TextAttribute SavedAttribute;  // console attribute at program start
extern CountedString MarginString;    // leftMargin blanks, at most 80
extern TextAttribute FoundAttribute;  // marks found text: 30h colour, 70h monochrome
extern uint8_t MenuSelection;         // highlighted section-menu entry, from 1
