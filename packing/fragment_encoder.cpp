// The optimal parse of a line into literal bytes and fragment codes. Every
// literal and every code costs one stored byte, so the shortest stored form is
// the parse with the fewest pieces, found by dynamic programming over the line.
#include "packing/fragment_encoder.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "packing/fragment_matcher.h"

namespace {

constexpr uint32_t kUnreached = std::numeric_limits<uint32_t>::max();

// The matcher of the table used last on this thread: the binder and the trainer
// encode many lines in a row with one table, so it is built once per table.
const FragmentMatcher& MatcherFor(const FragmentTable& table) {
  struct Cache {
    bool built = false;
    FragmentTable table{};
    FragmentMatcher matcher{};
  };
  thread_local Cache cache;
  if (!cache.built || std::memcmp(cache.table.data(), table.data(), sizeof table) != 0) {
    cache.table = table;
    cache.matcher = BuildFragmentMatcher(table);
    cache.built = true;
  }
  return cache.matcher;
}

}  // namespace

size_t EncodedLength(std::span<const uint8_t> plain, const FragmentMatcher& matcher) {
  // Forward pass: cost[i] is the fewest pieces that spell the first i bytes.
  // A piece spans at most kMaxFragmentLength bytes, so a ring of 8 costs holds
  // every position still open.
  constexpr size_t kRing = 8;
  static_assert(kMaxFragmentLength < kRing);
  uint32_t cost[kRing];
  std::fill(cost, cost + kRing, kUnreached);
  cost[0] = 0;

  const uint8_t* const begin = plain.data();
  const uint8_t* const end = begin + plain.size();
  uint64_t window = PackWindow(begin, end);
  for (size_t i = 0; i < plain.size(); ++i) {
    const uint32_t next = cost[i % kRing] + 1;
    uint32_t& literal = cost[(i + 1) % kRing];
    if (next < literal) literal = next;
    const size_t remaining = plain.size() - i;
    for (const MatcherEntry& entry : CandidateEntries(matcher, window)) {
      if (!MatchesWindow(entry, window, remaining)) continue;
      uint32_t& target = cost[(i + entry.length) % kRing];
      if (next < target) target = next;
    }
    cost[i % kRing] = kUnreached;
    window >>= 8;
    if (i + kMaxFragmentLength < plain.size()) {
      window |= uint64_t{begin[i + kMaxFragmentLength]} << (8 * (kMaxFragmentLength - 1));
    }
  }
  return cost[plain.size() % kRing];
}

std::vector<uint8_t> EncodeLine(std::span<const uint8_t> plain, const FragmentMatcher& matcher) {
  // Backward pass: best[i] is the fewest pieces that spell the bytes from i to
  // the end, and choice[i] the piece that starts such a parse (0 for a literal).
  // pieceLength[i] is that piece's length. Ties keep the literal, then the longest
  // fragment.
  const size_t n = plain.size();
  std::vector<uint32_t> best(n + 1, 0);
  std::vector<uint8_t> choice(n, 0);
  std::vector<uint8_t> pieceLength(n, 1);
  const uint8_t* const begin = plain.data();
  const uint8_t* const end = begin + n;
  for (size_t i = n; i-- > 0;) {
    best[i] = best[i + 1] + 1;
    const uint64_t window = PackWindow(begin + i, end);
    for (const MatcherEntry& entry : CandidateEntries(matcher, window)) {
      if (!MatchesWindow(entry, window, n - i)) continue;
      if (best[i + entry.length] + 1 < best[i]) {
        best[i] = best[i + entry.length] + 1;
        choice[i] = entry.code;
        pieceLength[i] = entry.length;
      }
    }
  }

  std::vector<uint8_t> stored;
  stored.reserve(best[0]);
  for (size_t i = 0; i < n; i += pieceLength[i]) {
    stored.push_back(choice[i] == 0 ? begin[i] : choice[i]);
  }
  return stored;
}

size_t EncodedLength(std::span<const uint8_t> plain, const FragmentTable& table) {
  return EncodedLength(plain, MatcherFor(table));
}

std::vector<uint8_t> EncodeLine(std::span<const uint8_t> plain, const FragmentTable& table) {
  return EncodeLine(plain, MatcherFor(table));
}
