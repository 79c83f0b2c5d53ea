// A whole-manuscript search that finds nothing, over a full image of real
// text (the line index or the text block full), measured beside memmem over
// the same text already expanded, in the same run; the goal is a scan at most
// eight times the memmem figure. The scan includes everything a Repeat does:
// expanding each line, folding, the skip table, the keyboard test at every
// 80th line on a scripted edge, the progress figure and the failure message
// (its pause is recorded by the edge, not slept).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/full_image.h"
#include "console/console_state.h"
#include "console/keyboard.h"
#include "console/scripted_edge.h"
#include "console/windows.h"
#include "manuscript/fragment_table.h"
#include "manuscript/line_expansion.h"
#include "manuscript/manuscript_image.h"
#include "output/output_range.h"
#include "search/folded_line.h"
#include "search/line_chunk.h"
#include "search/substring_search.h"
#include "search/text_search.h"
#include "viewer/display/colour_schemes.h"
#include "viewer/display/view_state.h"

namespace {

// The reader set up on a scripted edge with the manuscript bound.
struct Reader {
  ScriptedEdge edge;
  unsigned lineCount = 0;
  std::string expanded;  // every line's plain text, one after the other

  Reader() {
    lineCount = BindFullCorpusImage(CorpusFolder());
    StartConsole(edge, 25, true);
    StartWindowService();
    StartKeyboardService();
    View = ViewState{};
    View.lineCount = static_cast<uint16_t>(lineCount);
    ApplyScheme(0);
    SetPromptAttribute();
    for (unsigned n = 1; n <= lineCount; ++n) {
      expanded += AsView(ExpandLine(static_cast<uint16_t>(n), false));
    }
  }
};

Reader& TheReader() {
  static Reader reader;
  return reader;
}

// Patterns that occur nowhere in the text: a long one, a word, a short one.
const char* const kPatterns[] = {"QUIXOTIC ZEBRA", "COMPUTER", "QZ"};

void PrepareRepeat(const char* pattern) {
  ResetSearchState();
  Search.searchText = Counted(pattern);
  Search.pattern = UpperCaseString(Search.searchText);
  Search.repeating = true;  // asks nothing, scans from the range's first line
  OutputRange.first = 1;
  OutputRange.last = static_cast<uint16_t>(TheReader().lineCount);
}

void BM_GlobalScanFindingNothing(benchmark::State& state) {
  Reader& reader = TheReader();
  PrepareRepeat(kPatterns[state.range(0)]);
  const unsigned pollsBefore = reader.edge.polls;
  for (auto _ : state) {
    FindText();
    benchmark::ClobberMemory();
  }
  state.counters["lines"] = reader.lineCount;
  state.counters["expanded_bytes"] = static_cast<double>(reader.expanded.size());
  state.counters["polls_per_scan"] = static_cast<double>(reader.edge.polls - pollsBefore) /
                                     static_cast<double>(state.iterations());
  state.SetLabel(kPatterns[state.range(0)]);
}
BENCHMARK(BM_GlobalScanFindingNothing)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_MemmemOverExpandedText(benchmark::State& state) {
  Reader& reader = TheReader();
  const char* pattern = kPatterns[state.range(0)];
  const size_t length = std::strlen(pattern);
  for (auto _ : state) {
    const void* hit = memmem(reader.expanded.data(), reader.expanded.size(), pattern, length);
    benchmark::DoNotOptimize(hit);
  }
  state.SetLabel(pattern);
}
BENCHMARK(BM_MemmemOverExpandedText)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The parts of the scan on their own: filling the chunks as the scan does
// (the lines between two keyboard tests in one buffer), searching chunks
// already filled, and for comparison the one-line buffer and ExpandLine for
// every line and the skip-table search line by line.
std::vector<std::unique_ptr<LineChunk>> FilledChunks(unsigned lineCount, uint8_t separator) {
  std::vector<std::unique_ptr<LineChunk>> chunks;
  for (unsigned n = 1; n <= lineCount; n += kChunkLines) {
    chunks.push_back(std::make_unique<LineChunk>());
    FillLineChunk(n, std::min(kChunkLines, lineCount - n + 1), separator, *chunks.back());
  }
  return chunks;
}

void BM_ChunkFillEveryLine(benchmark::State& state) {
  Reader& reader = TheReader();
  auto chunk = std::make_unique<LineChunk>();
  for (auto _ : state) {
    for (unsigned n = 1; n <= reader.lineCount; n += kChunkLines) {
      FillLineChunk(n, std::min(kChunkLines, reader.lineCount - n + 1), 13, *chunk);
      benchmark::DoNotOptimize(chunk->length);
    }
  }
}
BENCHMARK(BM_ChunkFillEveryLine)->Unit(benchmark::kMicrosecond);

void BM_ChunkSearchOverFilledChunks(benchmark::State& state) {
  Reader& reader = TheReader();
  const CountedString pattern = Counted(kPatterns[state.range(0)]);
  const auto chunks = FilledChunks(reader.lineCount, SeparatorFor(pattern));
  const PreparedPattern prepared = PreparePattern(pattern);
  for (auto _ : state) {
    unsigned found = 0;
    for (const auto& chunk : chunks) found += FindInChunk(prepared, *chunk).position;
    benchmark::DoNotOptimize(found);
  }
  state.SetLabel(kPatterns[state.range(0)]);
}
BENCHMARK(BM_ChunkSearchOverFilledChunks)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_FoldedLineBufferEveryLine(benchmark::State& state) {
  Reader& reader = TheReader();
  FoldedLine line;
  for (auto _ : state) {
    for (unsigned n = 1; n <= reader.lineCount; ++n) {
      ExpandFoldedLine(static_cast<uint16_t>(n), line);
      benchmark::DoNotOptimize(line);
    }
  }
}
BENCHMARK(BM_FoldedLineBufferEveryLine)->Unit(benchmark::kMicrosecond);

void BM_ExpandLineEveryLine(benchmark::State& state) {
  Reader& reader = TheReader();
  for (auto _ : state) {
    for (unsigned n = 1; n <= reader.lineCount; ++n) {
      CountedString line = ExpandLine(static_cast<uint16_t>(n), false);
      benchmark::DoNotOptimize(line);
    }
  }
}
BENCHMARK(BM_ExpandLineEveryLine)->Unit(benchmark::kMicrosecond);

void BM_SkipTableSearchOverFoldedLines(benchmark::State& state) {
  Reader& reader = TheReader();
  std::vector<FoldedLine> lines(reader.lineCount);
  for (unsigned n = 1; n <= reader.lineCount; ++n) {
    ExpandFoldedLine(static_cast<uint16_t>(n), lines[n - 1]);
  }
  const PreparedPattern prepared = PreparePattern(Counted(kPatterns[state.range(0)]));
  for (auto _ : state) {
    unsigned found = 0;
    for (const FoldedLine& line : lines)
      found += FindPattern(prepared, line.chars.data(), line.length);
    benchmark::DoNotOptimize(found);
  }
  state.SetLabel(kPatterns[state.range(0)]);
}
BENCHMARK(BM_SkipTableSearchOverFoldedLines)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
