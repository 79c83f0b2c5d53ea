// The LineIndex and SectionTable of the bound image: where a line's stored
// bytes start, and which section a line belongs to.
#pragma once

#include <cstdint>

// Position in the text block of the first stored byte of line n
// (1 <= n <= lineCount; callers make sure of it).
uint16_t LocateLine(uint16_t n);

// First and last line of the section that holds line `line`. Without sections
// the whole manuscript is one section.
uint16_t SectionFirstLine(uint16_t line);
uint16_t SectionLastLine(uint16_t line);
