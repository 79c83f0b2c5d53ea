// The scan shared by Find and Repeat: line by line through the search range,
// with the progress figure and the Esc test at every 80th line, ending in a
// hit shown on the page or a failure message on the bottom row.
#pragma once

#include <cstdint>

#include "search/substring_search.h"

// 1-based position of the pattern in line n's plain text (without attribute
// codes, cut at 255 characters) upper-cased, 0 when it is not there.
[[nodiscard]] uint8_t FindInLine(const PreparedPattern& prepared, uint16_t n);

// Scans from the start line (the repeat-start line for a Repeat, else the
// range's first line) up to LineRange.last for TheSearch().pattern.
void RunSearchScan();
