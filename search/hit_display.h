// Showing a search hit: the view placed so that the hit line stands on row 12
// (higher on the first page; the last text row on a screen of 12 rows or
// fewer), and the cells that show the found text re-coloured in
// FoundAttribute. The hit is kept in the search's record for as long as the
// view stands where the hit put it, so that the page drawn again for a new
// terminal height, or after a command that drew over it, marks it again.
#pragma once

#include <cstdint>

// Keeps the hit in the search's record, places the view on it, draws the page
// and marks the `length` characters found at plain-text `position` of `line`.
void ShowHitOnPage(uint16_t line, uint8_t position, uint8_t length);

// Called before each key of the main loop (and by a screen that draws the
// page again under it). The mark goes once the view has moved since the hit
// (by a line, a page, sideways, or to a section): the row that shows the hit
// line, if any still does, is drawn plain and the record forgets the hit.
// While the view stands, a page of another height than the hit was placed
// for is placed on the hit again by the same rule, as a search at that height
// places it, so that the hit stays in view; and the found text is marked
// again wherever the page was drawn over it.
void KeepHitOnPage();
