// Opening a stored line: where its bytes start and whether its fragment codes
// are expanded.
#include "manuscript/stored_line.h"

#include "manuscript/line_index.h"
#include "manuscript/manuscript_image.h"

StoredLine ReadStoredLine(uint16_t n) {
  const uint8_t* block = TextBlock();
  const uint8_t* end = block + layout::kTextBlockSize;
  const uint16_t offset = LocateLine(n);
  StoredLine line{offset < layout::kTextBlockSize ? block + offset : end, end, false};
  const bool compressed = Header().compressed() != 0;
  if (compressed && !line.AtEnd() && *line.next == code::kPlainLineMarker) {
    ++line.next;
  } else {
    line.fragmentsOn = compressed;
  }
  return line;
}
