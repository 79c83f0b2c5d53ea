// The skip-table substring search. The table holds, for each byte value, how
// far the window may move when that byte stands under the window's last
// position: the distance from the byte's rightmost place in the pattern
// (before the last) to the pattern's end, the pattern length for bytes not in
// it, and 0 for the pattern's last byte, which asks for a full comparison.
#include "search/substring_search.h"

#include <algorithm>

namespace {

ByteFold MakeUpperCaseFold() {
  ByteFold fold{};
  for (unsigned b = 0; b < 256; ++b) fold[b] = static_cast<uint8_t>(b);
  for (unsigned b = 'a'; b <= 'z'; ++b) fold[b] = static_cast<uint8_t>(b - 'a' + 'A');
  return fold;
}

size_t FindSingleByte(uint8_t wanted, const uint8_t* text, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (text[i] == wanted) return i;
  }
  return kNoMatch;
}

// True when the m bytes ending at 0-based index `last` equal the pattern,
// compared from right to left.
bool WindowMatches(const CountedString& pattern, const uint8_t* text, size_t last) {
  const size_t first = last + 1 - pattern.length;
  for (unsigned k = pattern.length; k-- > 0;) {
    if (text[first + k] != pattern[k]) return false;
  }
  return true;
}

// One step of the skip rule for the window whose last byte is text[last]:
// true when the window holds the pattern, else the window has moved on.
inline bool StepWindow(const PreparedPattern& prepared, const uint8_t* text, size_t& last) {
  const uint8_t step = prepared.skip[text[last]];
  if (step > 0) {
    last += step;
    return false;
  }
  if (WindowMatches(prepared.pattern, text, last)) return true;
  last += 1;
  return false;
}

// Goes on with the window ending at `last` until an occurrence or the end of
// text[.. end); returns the occurrence's first index or kNoMatch. Needs a
// pattern of at least two bytes.
size_t SearchOnFrom(const PreparedPattern& prepared, const uint8_t* text, size_t last, size_t end) {
  while (last < end) {
    if (StepWindow(prepared, text, last)) return last + 1 - prepared.pattern.length;
  }
  return kNoMatch;
}

}  // namespace

const ByteFold& UpperCaseFold() {
  static const ByteFold fold = MakeUpperCaseFold();
  return fold;
}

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

size_t FindPatternIndex(const PreparedPattern& prepared, const uint8_t* text, size_t length) {
  const unsigned m = prepared.pattern.length;
  if (m == 0 || length == 0) return kNoMatch;
  if (m == 1) return FindSingleByte(prepared.pattern[0], text, length);
  // The first window ends at the pattern's last byte.
  return SearchOnFrom(prepared, text, m - 1, length);
}

size_t FindPatternInParts(const PreparedPattern& prepared, const uint8_t* text,
                          const PartBounds& bounds) {
  const CountedString& pattern = prepared.pattern;
  const unsigned m = pattern.length;
  if (m == 0) return kNoMatch;
  if (m == 1) {
    const size_t at = FindPatternIndex(prepared, text + bounds[0], bounds[kParts] - bounds[0]);
    return at == kNoMatch ? kNoMatch : bounds[0] + at;
  }
  const uint8_t* const skip = prepared.skip.data();
  const uint8_t beforeLast = pattern[m - 2];
  // A window whose last byte has the step 0 and whose byte before matches
  // the pattern's too needs the full comparison; any other window ending in
  // the pattern's last byte fails on the byte before, and moves by one.
  auto needsComparison = [&](size_t last) {
    return skip[text[last]] == 0 && text[last - 1] == beforeLast;
  };
  std::array<size_t, kParts> last;
#pragma GCC unroll 8
  for (unsigned j = 0; j < kParts; ++j) last[j] = bounds[j] + m - 1;
  // Rounds in which no window can leave its part, as none moves by more
  // than m in a round; 0 once one has left.
  auto safeRounds = [&] {
    size_t rounds = SIZE_MAX;
#pragma GCC unroll 8
    for (unsigned j = 0; j < kParts; ++j) {
      const size_t room = last[j] < bounds[j + 1] ? (bounds[j + 1] - last[j] - 1) / m + 1 : 0;
      rounds = std::min(rounds, room);
    }
    return rounds;
  };
  // Side by side while every part still has a window, in batches of rounds
  // that need no test of the bounds. A round moves each window by its step;
  // the few windows that need the full comparison stay where they are and are
  // compared after the round. An occurrence in any part ends the loop.
  bool found = false;
  for (size_t rounds = safeRounds(); !found && rounds > 0; rounds = safeRounds()) {
    for (; !found && rounds > 0; --rounds) {
      bool compare = false;
#pragma GCC unroll 8
      for (unsigned j = 0; j < kParts; ++j) {
        const uint8_t step = skip[text[last[j]]];
        const size_t move = step != 0 ? step : text[last[j] - 1] != beforeLast;
        last[j] += move;
        compare |= move == 0;
      }
      if (!compare) continue;
        // Unrolled loops of fixed length, so that the windows stay in registers.
#pragma GCC unroll 8
      for (unsigned j = 0; j < kParts; ++j) {
        if (found || last[j] >= bounds[j + 1] || !needsComparison(last[j])) continue;
        found = WindowMatches(pattern, text, last[j]);
        if (!found) last[j] += 1;
      }
    }
  }
  // Each part goes on alone from where its window stands; the parts are in
  // text order, so the first occurrence found is the leftmost.
  for (unsigned j = 0; j < kParts; ++j) {
    const size_t at = SearchOnFrom(prepared, text, last[j], bounds[j + 1]);
    if (at != kNoMatch) return at;
  }
  return kNoMatch;
}

uint8_t FindPattern(const PreparedPattern& prepared, const uint8_t* text, unsigned length) {
  const size_t at = FindPatternIndex(prepared, text, length);
  return at == kNoMatch ? 0 : static_cast<uint8_t>(at + 1);
}

uint8_t FindSubstring(const CountedString& text, const CountedString& pattern) {
  return FindPattern(PreparePattern(pattern), text.chars.data(), text.length);
}
