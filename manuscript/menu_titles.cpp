// Evening out of the menu titles: done in place on the bound image's slots by
// lowering or raising their length bytes.
#include "manuscript/menu_titles.h"

#include <algorithm>

#include "manuscript/manuscript_image.h"

namespace {

void TrimTrailingSpaces(ManuscriptHeader h, unsigned k) {
  uint8_t& length = h.menuTitleLength(k);
  const uint8_t* chars = h.menuTitleChars(k);
  // A damaged length byte must not let the padding run into the next slot.
  length = std::min(length, layout::kMenuTitleCapacity);
  while (length > 0 && chars[length - 1] == ' ') --length;
}

void PadWithSpaces(ManuscriptHeader h, unsigned k, uint8_t width) {
  uint8_t& length = h.menuTitleLength(k);
  uint8_t* chars = h.menuTitleChars(k);
  while (length < width) chars[length++] = ' ';
}

}  // namespace

void EvenMenuTitles() {
  ManuscriptHeader h = Header();
  uint8_t& width = TheManuscript().menuTitleWidth;
  width = 0;
  for (unsigned k = 1; k <= h.menuCount(); ++k) {
    TrimTrailingSpaces(h, k);
    width = std::max(width, h.menuTitleLength(k));
  }
  for (unsigned k = 1; k <= h.menuCount(); ++k) PadWithSpaces(h, k, width);
}
