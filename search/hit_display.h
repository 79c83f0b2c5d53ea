// Showing a search hit: the view placed so that the hit line stands on row 12
// (higher on the first page; the last text row on a screen of 12 rows or
// fewer), and the cells that show the found text
// re-coloured in FoundAttribute.
#pragma once

#include <cstdint>

// Sets currentLine and linesAbove for a hit in `line`; returns the screen row
// that shows it: line + 1 for lines up to 10, else 12. The shift is kept.
uint8_t PlaceViewOnHit(uint16_t line);

// Re-colours the cells of screen row `row` that show plain-text positions
// `position` to `position + length - 1` of `line` at the current shift; only
// their attribute changes. Characters that are not on the screen (hidden by
// the shift, "~", past column 80) have no cell to mark.
void MarkFoundText(uint16_t line, uint8_t row, uint8_t position, uint8_t length);
