// Storage figures of a fragment table over the corpus.
#include "tools/fragments/storage_report.h"

#include <cstdio>
#include <string>

#include "packing/fragment_encoder.h"

namespace {

// The span points into the string itself, so the string must outlive it and stay unchanged while
// it is in use.
std::span<const uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

struct PartFigures {
  StorageTally optimal;
  StorageTally greedy;
};

PartFigures MeasurePart(const std::vector<PreparedLine>& lines, const FragmentMatcher& matcher) {
  return {MeasureStorage(lines, matcher, ParseKind::kOptimal),
          MeasureStorage(lines, matcher, ParseKind::kGreedyLongest)};
}

// Line and raw byte counts are taken from the optimal tally alone, since both parses count the
// same lines. The widths match those of the heading; a name longer than 28 characters shifts the
// rest of its row.
void PrintRow(std::ostream& out, const std::string& name, const PartFigures& figures,
              const char* role) {
  char row[200];
  std::snprintf(
      row, sizeof row, "%-28s %-9s %7llu %9llu %9llu %6.4f %9llu %6.4f\n", name.c_str(), role,
      static_cast<unsigned long long>(figures.optimal.lines),
      static_cast<unsigned long long>(figures.optimal.rawBytes),
      static_cast<unsigned long long>(figures.optimal.storedBytes), StorageRatio(figures.optimal),
      static_cast<unsigned long long>(figures.greedy.storedBytes), StorageRatio(figures.greedy));
  out << row;
}

}  // namespace

size_t GreedyEncodedLength(std::span<const uint8_t> plain, const FragmentMatcher& matcher) {
  size_t stored = 0;
  const uint8_t* const end = plain.data() + plain.size();
  // Each pass stores one byte, a fragment code or a literal, and moves past the characters it
  // stands for: five characters that open with a three-character match and match nothing after it
  // take 3 bytes. An empty line takes 0.
  for (const uint8_t* at = plain.data(); at < end; ++stored) {
    const uint64_t window = PackWindow(at, end);
    // Stays 1 when no candidate matches, so a literal still moves the scan forward.
    size_t step = 1;
    // Candidates come longest first, so the first match is the longest.
    for (const MatcherEntry& entry : CandidateEntries(matcher, window)) {
      if (MatchesWindow(entry, window, static_cast<size_t>(end - at))) {
        step = entry.length;
        break;
      }
    }
    at += step;
  }
  return stored;
}

StorageTally MeasureStorage(const std::vector<PreparedLine>& lines, const FragmentMatcher& matcher,
                            ParseKind parse) {
  StorageTally tally;
  for (const PreparedLine& line : lines) {
    // A line stored plain costs the same under both parses: 10 characters count as 11 bytes.
    size_t stored = line.bytes.size() + 1;  // behind the plain-line marker
    if (!line.storedPlain) {
      stored = parse == ParseKind::kOptimal ? EncodedLength(BytesOf(line.bytes), matcher)
                                            : GreedyEncodedLength(BytesOf(line.bytes), matcher);
    }
    CountStoredLine(tally, line.bytes.size(), stored);
  }
  return tally;
}

void PrintStorageReport(std::ostream& out, const std::vector<CorpusPart>& parts,
                        const FragmentMatcher& matcher) {
  char heading[200];
  std::snprintf(heading, sizeof heading, "%-28s %-9s %7s %9s %9s %6s %9s %6s\n", "part", "role",
                "lines", "raw", "stored", "ratio", "greedy", "ratio");
  out << heading;
  PartFigures heldOut, trained;
  for (const CorpusPart& part : parts) {
    const PartFigures figures = MeasurePart(part.lines, matcher);
    PrintRow(out, part.name, figures, part.heldOut ? "held out" : "trained");
    // The group totals add up bytes, not ratios, so the closing rows weigh each part by its size.
    PartFigures& total = part.heldOut ? heldOut : trained;
    AddTally(total.optimal, figures.optimal);
    AddTally(total.greedy, figures.greedy);
  }
  PrintRow(out, "all held-out parts", heldOut, "held out");
  PrintRow(out, "all trained parts", trained, "trained");
}
