// A lookup form of a FragmentTable for the encoder: the table's entries grouped
// by their first character, each entry's text packed into one word, so that all
// fragments starting at a position can be tested with a few compares.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "manuscript/fragment_table.h"

struct MatcherEntry {
  uint64_t text = 0;   // the entry's characters, first character in the low byte
  uint64_t mask = 0;   // ones over the entry's characters
  uint8_t length = 0;  // 1 to kMaxFragmentLength
  uint8_t code = 0;    // the fragment code that stands for the text
};

struct FragmentMatcher {
  // Entries of first character b are entries[groupStart[b]] up to, not
  // including, entries[groupStart[b + 1]]; longest first within a group.
  std::array<uint16_t, 257> groupStart{};
  std::array<MatcherEntry, kFragmentCount> entries{};
};

// Entries whose length is not 1 to kMaxFragmentLength are left out: they can
// never be written by the encoder.
FragmentMatcher BuildFragmentMatcher(const FragmentTable& table);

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
