// A lookup form of a FragmentTable for the encoder: the table's entries kept in
// buckets by their first two characters, each entry's text packed into one
// word, so that the fragments starting at a position are found with a bucket
// lookup and a compare or two.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "manuscript/fragment_table.h"

struct MatcherEntry {
  uint64_t text = 0;   // the entry's characters, first character in the low byte
  uint64_t mask = 0;   // ones over the entry's characters
  uint8_t length = 0;  // 1 to kMaxFragmentLength
  uint8_t code = 0;    // the fragment code that stands for the text
};

// Room for a whole table and as many entries again: the trainer measures
// tables with an entry more or less than a real one.
inline constexpr unsigned kMatcherCapacity = 2 * kFragmentCount;
inline constexpr unsigned kMatcherBuckets = 1024;

struct FragmentMatcher {
  // The entries of bucket k are entries[bucketStart[k]] up to, not including,
  // entries[bucketStart[k + 1]], longest first.
  std::array<uint16_t, kMatcherBuckets + 1> bucketStart{};
  std::array<MatcherEntry, kMatcherCapacity> entries{};
};

// The entry for `text` (1 to kMaxFragmentLength characters) under `code`.
MatcherEntry MakeMatcherEntry(std::string_view text, uint8_t code);

// Entries shorter than 2 or longer than kMaxFragmentLength characters are left
// out: a one-character fragment stores nothing shorter than the character
// itself, and an overlong one cannot be in a table slot.
FragmentMatcher BuildFragmentMatcher(const FragmentTable& table);

// A matcher over any list of at most kMatcherCapacity entries. Only the
// lengths it gives are meaningful unless every code is a fragment code.
FragmentMatcher BuildFragmentMatcher(std::span<const MatcherEntry> entries);

// The encoder over a prepared matcher, for callers that encode many lines with
// one table (the trainer). Same results as the table forms in
// fragment_encoder.h.
std::vector<uint8_t> EncodeLine(std::span<const uint8_t> plain, const FragmentMatcher& matcher);
size_t EncodedLength(std::span<const uint8_t> plain, const FragmentMatcher& matcher);

// Packs up to kMaxFragmentLength bytes from `at` (bounded by `end`) into a
// word, first byte lowest; missing bytes are 0, which no fragment holds.
inline uint64_t PackWindow(const uint8_t* at, const uint8_t* end) {
  uint64_t word = 0;
  for (unsigned k = 0; k < kMaxFragmentLength && at + k < end; ++k) {
    word |= uint64_t{at[k]} << (8 * k);
  }
  return word;
}

// The bucket of the entries that start with the first two bytes of `text`.
inline unsigned MatcherBucket(uint64_t text) {
  const uint32_t pair = static_cast<uint32_t>(text & 0xFFFF);
  return (pair * 0x9E3779B1u) >> 22;  // the top 10 bits: 1024 buckets
}

// The entries that may match the packed window, longest first: those sharing
// its first two bytes' bucket. The caller still compares each.
inline std::span<const MatcherEntry> CandidateEntries(const FragmentMatcher& matcher,
                                                      uint64_t window) {
  const unsigned bucket = MatcherBucket(window);
  return {matcher.entries.data() + matcher.bucketStart[bucket],
          matcher.entries.data() + matcher.bucketStart[bucket + 1]};
}

inline bool MatchesWindow(const MatcherEntry& entry, uint64_t window, size_t remaining) {
  return entry.length <= remaining && (window & entry.mask) == entry.text;
}
