// How one manuscript line is stored in the text block and read back: behind
// the plain-line marker when its bytes could be mistaken for fragment codes,
// else with the fewest bytes the fragment table allows, or as it is when the
// manuscript is not compressed.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "manuscript/fragment_table.h"

// True when a compressed manuscript must store the line plain: it holds a
// byte from 127 to 254, or starts with byte 1 (the marker itself).
bool NeedsPlainLineMarker(std::span<const uint8_t> plain);

// The stored bytes of a line (without its carriage return).
std::vector<uint8_t> StoreLine(std::span<const uint8_t> plain, bool compressed,
                               const FragmentTable& table = kFragmentTable);

// The line's own bytes again from its stored form: fragment codes become
// their characters, a marker is dropped; tabs and codes stay as they are.
std::vector<uint8_t> RecoverLine(std::span<const uint8_t> stored, bool compressed,
                                 const FragmentTable& table = kFragmentTable);
