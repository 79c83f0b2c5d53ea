// A stored line of the bound image, read front to back the one way every
// reader of lines shares: the plain-line marker skipped, fragments on or off
// for the whole line, and every read stopping at the line's carriage return
// or at the end of the text block, so that no image can make it read outside.
#pragma once

#include <cstdint>

#include "manuscript/fragment_table.h"
#include "manuscript/manuscript_image.h"
#include "manuscript/text_codes.h"

struct StoredLine {
  const uint8_t* next;
  const uint8_t* end;  // end of the text block
  bool fragmentsOn;

  bool AtEnd() const { return next == end || *next == code::kEndOfLine; }
};

// The bytes of line n (1 <= n <= lineCount).
StoredLine ReadStoredLine(uint16_t n);

inline bool IsExpandedFragment(uint8_t b, bool fragmentsOn) {
  return fragmentsOn && IsFragmentCode(b);
}

// Columns a stored byte takes on the screen: a fragment code its characters,
// every other byte what it takes in the bound book's text.
inline unsigned ScreenWidth(uint8_t b, bool fragmentsOn) {
  if (IsExpandedFragment(b, fragmentsOn)) {
    return static_cast<unsigned>(FragmentText(BoundFragmentTable(), b).size());
  }
  return CellWidth(b, BoundBookProperties().tildesShown);
}
