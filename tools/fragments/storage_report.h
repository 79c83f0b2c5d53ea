// Measuring a fragment table on prepared text: the stored size of every part
// of the corpus under the optimal parse and, for comparison, under a greedy
// longest-match parse, and the table of figures the trainer prints.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

#include "packing/fragment_matcher.h"
#include "packing/storage_ratio.h"
#include "tools/fragments/corpus_split.h"

enum class ParseKind { kOptimal, kGreedyLongest };

// Stored length of a line when, at each position, the longest fragment that
// matches there is taken (a literal when none does).
size_t GreedyEncodedLength(std::span<const uint8_t> plain, const FragmentMatcher& matcher);

// The stored size of `lines`: lines stored plain keep their bytes behind the
// marker, every other line is encoded with the chosen parse.
StorageTally MeasureStorage(const std::vector<PreparedLine>& lines, const FragmentMatcher& matcher,
                            ParseKind parse);

// One row per part (raw bytes, stored bytes and ratio under both parses),
// then the held-out and the trained parts together.
void PrintStorageReport(std::ostream& out, const std::vector<CorpusPart>& parts,
                        const FragmentMatcher& matcher);
