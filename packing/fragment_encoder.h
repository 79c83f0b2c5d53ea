// Encoding of one line of text into stored bytes: the inverse of fragment
// expansion. The binder stores every line with it; the table trainer scores
// candidate tables with it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "manuscript/fragment_table.h"

// The shortest stored form of a line of plain bytes (attribute codes, tabs and
// "~" included, no line end), replacing runs of characters by fragment codes
// with an optimal parse: no other choice of replacements gives fewer bytes.
// The line must hold no byte from 127 to 254 and must not start with byte 1
// (such lines are stored plain, behind the plain-line marker).
std::vector<uint8_t> EncodeLine(std::span<const uint8_t> plain, const FragmentTable& table);

// The number of bytes EncodeLine would produce, without building them.
size_t EncodedLength(std::span<const uint8_t> plain, const FragmentTable& table);
