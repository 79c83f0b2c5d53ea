// The start-up check of a bound image. The reader trusts an image only after
// every invariant of the format has been checked once, so that no later
// operation can read outside the image.
#pragma once

#include <string>

#include "manuscript/manuscript_image.h"

// Empty when the image is sound; otherwise a message naming what is wrong.
std::string ValidateImage(const ManuscriptImage& image);
