// Building the grouped lookup form of a fragment table.
#include "manuscript/fragment_matcher.h"

#include <algorithm>

namespace {

// Packs the text with its first character in the lowest byte, and a mask over the bytes in use:
// "the" becomes text 0x656874 with mask 0xFFFFFF. The length must have passed IsUsableLength, or
// the loop could read beyond the table entry.
MatcherEntry MakeMatcherEntry(const FragmentTable& table, unsigned index) {
  const FragmentEntry& slot = table[index];
  MatcherEntry entry;
  entry.length = slot[0];
  entry.code = static_cast<uint8_t>(kFirstFragmentCode + index);
  for (unsigned k = 0; k < entry.length; ++k) {
    entry.text |= uint64_t{slot[1 + k]} << (8 * k);
    entry.mask |= uint64_t{0xFF} << (8 * k);
  }
  return entry;
}

// An empty fragment has no first character to be grouped by.
bool IsUsableLength(uint8_t length) {
  return length >= 1 && length <= kMaxFragmentLength;
}

}  // namespace

FragmentMatcher BuildFragmentMatcher(const FragmentTable& table) {
  std::vector<MatcherEntry> usable;
  for (unsigned index = 0; index < kFragmentCount; ++index) {
    if (IsUsableLength(table[index][0])) usable.push_back(MakeMatcherEntry(table, index));
  }
  // By first character, then longest first, then by code for a fixed order.
  std::sort(usable.begin(), usable.end(), [](const MatcherEntry& a, const MatcherEntry& b) {
    const uint8_t firstA = a.text & 0xFF, firstB = b.text & 0xFF;
    // Within a group "the" sorts before "th", so a scan from the group's start meets the longer
    // fragment first.
    if (firstA != firstB) return firstA < firstB;
    if (a.length != b.length) return a.length > b.length;
    return a.code < b.code;
  });

  FragmentMatcher matcher;
  std::copy(usable.begin(), usable.end(), matcher.entries.begin());
  unsigned next = 0;
  // Group `byte` runs from groupStart[byte] up to groupStart[byte + 1]; a byte that starts no
  // fragment gets two equal bounds.
  for (unsigned byte = 0; byte < 256; ++byte) {
    matcher.groupStart[byte] = static_cast<uint16_t>(next);
    while (next < usable.size() && (usable[next].text & 0xFF) == byte) ++next;
  }
  // Closes the group of byte 255.
  matcher.groupStart[256] = static_cast<uint16_t>(next);
  return matcher;
}
