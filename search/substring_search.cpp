// The skip-table substring search. The table holds, for each byte value, how
// far the window may move when that byte stands under the window's last
// position: the distance from the byte's rightmost place in the pattern
// (before the last) to the pattern's end, the pattern length for bytes not in
// it, and 0 for the pattern's last byte, which asks for a full comparison.
#include "search/substring_search.h"

namespace {

uint8_t FindSingleByte(uint8_t wanted, const CountedString& text) {
  for (unsigned i = 0; i < text.length; ++i) {
    if (text[i] == wanted) return static_cast<uint8_t>(i + 1);
  }
  return 0;
}

// True when the m bytes ending at 0-based index `last` equal the pattern,
// compared from right to left.
bool WindowMatches(const CountedString& pattern, const CountedString& text, unsigned last) {
  const unsigned first = last + 1 - pattern.length;
  for (unsigned k = pattern.length; k-- > 0;) {
    if (text[first + k] != pattern[k]) return false;
  }
  return true;
}

}  // namespace

PreparedPattern PreparePattern(const CountedString& pattern) {
  PreparedPattern prepared;
  prepared.pattern = pattern;
  const unsigned m = pattern.length;
  if (m < 2) return prepared;
  prepared.skip.fill(static_cast<uint8_t>(m));
  // Left to right, so a repeated byte keeps the distance of its rightmost
  // place before the last.
  for (unsigned k = 0; k + 1 < m; ++k) prepared.skip[pattern[k]] = static_cast<uint8_t>(m - 1 - k);
  prepared.skip[pattern[m - 1]] = 0;
  return prepared;
}

uint8_t FindPattern(const PreparedPattern& prepared, const CountedString& text) {
  const CountedString& pattern = prepared.pattern;
  const unsigned m = pattern.length;
  if (m == 0 || text.length == 0) return 0;
  if (m == 1) return FindSingleByte(pattern[0], text);
  // `last` is the 0-based index of the window's last byte.
  for (unsigned last = m - 1; last < text.length;) {
    const uint8_t step = prepared.skip[text[last]];
    if (step > 0) {
      last += step;
    } else if (WindowMatches(pattern, text, last)) {
      return static_cast<uint8_t>(last + 2 - m);
    } else {
      last += 1;
    }
  }
  return 0;
}

uint8_t FindSubstring(const CountedString& text, const CountedString& pattern) {
  return FindPattern(PreparePattern(pattern), text);
}
