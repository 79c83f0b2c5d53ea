// The search's program-wide record: the text as typed, its upper-cased
// pattern, the scope, where a Repeat goes on and the hit the page marks.
#pragma once

#include <cstdint>

#include "common/counted_string.h"

// The last hit while the page marks it: where the found text stands in its
// line's plain text, and the view the hit was placed in (hit_display.h).
struct SearchHit {
  uint16_t line = 0;     // 0: no hit marked
  uint8_t position = 0;  // 1-based, in the line's plain text
  uint8_t length = 0;    // characters marked: the search text's length
  uint16_t topLine = 0;  // the view's first line, shift and height then
  uint8_t shift = 0;
  uint8_t screenRows = 0;
};

struct SearchState {
  CountedString searchText;      // at most 80: as last entered
  CountedString pattern;         // searchText upper-cased a..z
  bool localScope = false;       // false: global
  uint16_t repeatStartLine = 0;  // line after the last hit; 0 before any hit
  bool repeating = false;
  SearchHit hit;
};

// The search's program-wide record, alive for the whole run.
SearchState& TheSearch();

// The search's reset: the start-up values (global scope, empty text).
void ResetSearchState();
