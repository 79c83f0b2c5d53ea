// Building the bucketed lookup form of a fragment table.
#include "packing/fragment_matcher.h"

#include <algorithm>
#include <cassert>

// Packs fragments into words, drops those of unusable length, sorts the rest by bucket and records
// where each bucket starts. The table form only gathers entries; the list form does the sorting
// and indexing for both.
static_assert(kMatcherBuckets == 1024, "MatcherBucket keeps 10 bits");

namespace {

bool IsUsableLength(size_t length) {
  return length >= 2 && length <= kMaxFragmentLength;
}

}  // namespace

MatcherEntry MakeMatcherEntry(std::string_view text, uint8_t code) {
  MatcherEntry entry;
  entry.length = static_cast<uint8_t>(std::min<size_t>(text.size(), kMaxFragmentLength));
  entry.code = code;
  for (unsigned k = 0; k < entry.length; ++k) {
    // The cast to uint8_t stops a negative char from spilling ones into the higher bytes. "ab"
    // gives text 0x6261 and mask 0xFFFF.
    entry.text |= uint64_t{static_cast<uint8_t>(text[k])} << (8 * k);
    entry.mask |= uint64_t{0xFF} << (8 * k);
  }
  return entry;
}

FragmentMatcher BuildFragmentMatcher(const FragmentTable& table) {
  std::vector<MatcherEntry> usable;
  for (unsigned index = 0; index < kFragmentCount; ++index) {
    const uint8_t code = static_cast<uint8_t>(kFirstFragmentCode + index);
    if (IsUsableLength(table[index][0])) {
      usable.push_back(MakeMatcherEntry(FragmentText(table, code), code));
    }
  }
  return BuildFragmentMatcher(usable);
}

FragmentMatcher BuildFragmentMatcher(std::span<const MatcherEntry> entries) {
  std::vector<MatcherEntry> usable;
  for (const MatcherEntry& entry : entries) {
    if (IsUsableLength(entry.length)) usable.push_back(entry);
  }
  assert(usable.size() <= kMatcherCapacity);
  // Without the assert, surplus entries are dropped here, so the copy below stays inside the fixed
  // array.
  usable.resize(std::min<size_t>(usable.size(), kMatcherCapacity));
  // By bucket, then longest first, then by code for a fixed order.
  std::sort(usable.begin(), usable.end(), [](const MatcherEntry& a, const MatcherEntry& b) {
    const unsigned bucketA = MatcherBucket(a.text), bucketB = MatcherBucket(b.text);
    if (bucketA != bucketB) return bucketA < bucketB;
    // EncodeLine switches pieces only for a strictly lower count, so the longest fragment wins
    // ties.
    if (a.length != b.length) return a.length > b.length;
    return a.code < b.code;
  });

  FragmentMatcher matcher;
  std::copy(usable.begin(), usable.end(), matcher.entries.begin());
  unsigned next = 0;
  for (unsigned bucket = 0; bucket < kMatcherBuckets; ++bucket) {
    // An empty bucket gets the same start as the next one. With entries in buckets 5, 5 and 9,
    // starts 0 to 5 are 0, 6 to 9 are 2, and later ones 3.
    matcher.bucketStart[bucket] = static_cast<uint16_t>(next);
    while (next < usable.size() && MatcherBucket(usable[next].text) == bucket) ++next;
  }
  // Closes the last bucket, whose end is read from this extra slot.
  matcher.bucketStart[kMatcherBuckets] = static_cast<uint16_t>(next);
  return matcher;
}
