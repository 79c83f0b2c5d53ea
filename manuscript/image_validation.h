// The start-up check of a bound image. The reader trusts an image only after
// every invariant of the format has been checked once, so that no later
// operation can read outside the image.
#pragma once

#include <string>

#include "manuscript/manuscript_image.h"

// Empty when the image is sound; otherwise a message naming what is wrong.
[[nodiscard]] std::string ValidateImage(const ManuscriptImage& image);

// The same for a fragment table bound with an image: every entry stands for
// 1 to 5 characters, each a fragment character (fragment_table.h), so that
// expanding a code gives only characters that mean there what they mean in
// the stored text.
[[nodiscard]] std::string ValidateFragmentTable(const FragmentTable& table);
