// A lookup form of a FragmentTable for the encoder: the table's entries grouped
// by their first character, each entry's text packed into one word, so that all
// fragments starting at a position can be tested with a few compares.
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

struct FragmentMatcher {
  // Entries of first character b are entries[groupStart[b]] up to, not
  // including, entries[groupStart[b + 1]]; longest first within a group.
  std::array<uint16_t, 257> groupStart{};
  std::array<MatcherEntry, kMatcherCapacity> entries{};
};

// The entry for `text` (1 to kMaxFragmentLength characters) under `code`.
MatcherEntry MakeMatcherEntry(std::string_view text, uint8_t code);

// Entries whose length is not 1 to kMaxFragmentLength are left out: they can
// never be written by the encoder.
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
