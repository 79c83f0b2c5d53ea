// Line location and section lookup in the bound image. The image has one text
// block, so a line's entry in the line index is the line's own offset.
#include "manuscript/line_index.h"

#include "manuscript/manuscript_image.h"

uint16_t LocateLine(uint16_t n) {
  return Header().lineOffset(n);
}

uint16_t SectionFirstLine(uint16_t line) {
  const ManuscriptHeader h = Header();
  const unsigned count = h.sectionCount();
  if (count == 0) return 1;
  if (line < h.sectionFirstLine(1)) return h.sectionFirstLine(1);
  for (unsigned k = 1; k < count; ++k) {
    if (h.sectionFirstLine(k) <= line && line < h.sectionFirstLine(k + 1)) {
      return h.sectionFirstLine(k);
    }
  }
  return h.sectionFirstLine(count);
}

// Lines in front of the first section count as part of section 1 here, so
// their section ends where section 1 ends.
uint16_t SectionLastLine(uint16_t line) {
  const ManuscriptHeader h = Header();
  const unsigned count = h.sectionCount();
  if (count == 0) return h.lineCount();
  if (line < h.sectionFirstLine(1)) {
    return count > 1 ? static_cast<uint16_t>(h.sectionFirstLine(2) - 1) : h.lineCount();
  }
  for (unsigned k = 1; k < count; ++k) {
    if (h.sectionFirstLine(k + 1) > line)
      return static_cast<uint16_t>(h.sectionFirstLine(k + 1) - 1);
  }
  return h.lineCount();
}
