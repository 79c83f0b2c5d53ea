// A row whose text moved sideways, as a shifted page's rows do, moved on the
// terminal by deleting (or inserting) characters near its first change
// rather than drawn again. The cells that come in at the row's end (or at
// the insertion) are erased ones, or, where a margin lies right of the
// screen, the margin's own blanks.
#pragma once

#include <string>

#include "console/terminal/numbered_sequence.h"
#include "console/terminal/shadow_cell.h"

// The terminal's sequences that move a row's characters sideways.
struct CharacterShifts {
  std::string deleteOne;  // one deletion, on terminals that have one of its own
  NumberedSequence deleteBy, insertBy;
};

// Deleting n characters.
const std::string& Deletion(const CharacterShifts& shifts, unsigned n);

// What the terminal does with the cells that come in.
struct ShiftTerms {
  bool backgroundErase = false;  // erased cells take the pen's background
  bool rightMargin = false;      // the terminal's columns go on past the screen's
};

struct RowShift {
  bool remove = true;    // deleting characters, else inserting them
  unsigned at = 0;       // the screen column they are deleted or inserted at
  unsigned columns = 0;  // how many; 0 where no shift is cheaper than drawing
  // At least the bytes the row then takes: the shift's sequence and a byte
  // for each cell still to draw.
  unsigned cost = 0;
  // The characters other than blanks that differ without the shift: at
  // least the bytes of drawing the row instead (blanks may be erased).
  unsigned leastDrawn = 0;
};

// The cheapest shift that brings a row showing `shown` nearer to `wanted`,
// when it and the cells left to draw cost less than drawing the cells that
// differ.
RowShift CheapestRowShift(const ShadowCell* shown, const RowCells& wanted,
                          const CharacterShifts& shifts, const ShiftTerms& terms);
