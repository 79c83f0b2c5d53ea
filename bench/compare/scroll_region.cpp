// Reading DECSTBM: parameters left out or 0 stand for the first and the
// last row; a region of fewer than two rows is ignored, as xterm ignores it.
#include "bench/compare/scroll_region.h"

#include <cctype>
#include <string>

namespace {

// The number at `text` (0 when there is none), and the position after it.
int NumberAt(std::string_view text, size_t& at) {
  int value = 0;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
    value = value * 10 + (text[at++] - '0');
  return value;
}

}  // namespace

ScrollRegion Resolved(ScrollRegion region, int rows) {
  if (region.top < 1) region.top = 1;
  if (region.bottom < 1 || region.bottom > rows) region.bottom = rows;
  return region;
}

ScrollRegion RegionAfter(std::string_view output, int rows) {
  ScrollRegion region{1, rows};
  for (size_t at = output.find('\x1b'); at != std::string_view::npos;
       at = output.find('\x1b', at + 1)) {
    if (output.compare(at, 2,
                       "\x1b"
                       "c") == 0) {
      region = {1, rows};
      continue;
    }
    if (output.compare(at, 2, "\x1b[") != 0) continue;
    size_t next = at + 2;
    int top = NumberAt(output, next);
    int bottom = 0;
    if (next < output.size() && output[next] == ';') bottom = NumberAt(output, ++next);
    if (next >= output.size() || output[next] != 'r') continue;
    ScrollRegion set = Resolved({top, bottom}, rows);
    if (set.top < set.bottom) region = set;
  }
  return region;
}
