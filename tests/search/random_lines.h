// Random stored lines for the comparisons of the scan's folded text against
// line expansion: ordinary letters on both sides of a to z, tabs, "~",
// attribute codes, bytes from 128 up, short words, fragment codes (written as
// "#" and patched into the image afterwards), the plain-line marker now and
// then, empty lines and lines far longer than 255 characters once expanded.
#pragma once

#include <random>
#include <string>

#include "manuscript/manuscript_image.h"

// Up to `maxPieces` pieces; with tabs and fragments often more than 255
// characters.
std::string RandomStoredLine(std::mt19937& random, unsigned maxPieces = 250);

// Every "#" of the text block becomes a random fragment code: read as one on
// lines with fragments on, as an ordinary byte behind the plain-line marker.
void PatchFragmentCodes(ManuscriptImage& image, std::mt19937& random);
