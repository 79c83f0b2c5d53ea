// Line expansion over a full text block of real text, each measured beside a
// plain copy of the same stored bytes in the same run; the counter
// "vs_memcpy" is the expansion's time over the copy's time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "bench/support/full_image.h"
#include "manuscript/line_expansion.h"
#include "manuscript/manuscript_image.h"

namespace {

std::string corpusDir = CorpusFolder();

unsigned LineCount() {
  static const unsigned count = BindFullCorpusImage(corpusDir, 2);
  return count;
}

// Copies every line's stored bytes, the baseline for the expansions.
void CopyEveryLine(std::vector<uint8_t>& into) {
  const uint8_t* block = TextBlock();
  for (unsigned n = 1; n <= LineCount(); ++n) {
    const size_t offset = Header().lineOffset(n);
    const uint8_t* start = block + offset;
    const auto* end =
        static_cast<const uint8_t*>(std::memchr(start, 13, layout::kTextBlockSize - offset));
    const auto length = static_cast<size_t>(end - start);
    std::memcpy(into.data(), start, length);
    benchmark::DoNotOptimize(into.data());
  }
  benchmark::ClobberMemory();
}

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times `expandAll` per iteration, and the copy of the same bytes beside it.
void MeasureAgainstCopy(benchmark::State& state, const std::function<void()>& expandAll) {
  std::vector<uint8_t> buffer(layout::kTextBlockSize);
  double expansion = 0, copy = 0;
  for (auto _ : state) {
    const double seconds = Seconds(expandAll);
    expansion += seconds;
    copy += Seconds([&] { CopyEveryLine(buffer); });
    state.SetIterationTime(seconds);
  }
  state.counters["lines"] = LineCount();
  state.counters["vs_memcpy"] = copy > 0 ? expansion / copy : 0;
}

void BM_ExpandLine(benchmark::State& state) {
  const bool keepCodes = state.range(0) != 0;
  MeasureAgainstCopy(state, [keepCodes] {
    for (unsigned n = 1; n <= LineCount(); ++n) {
      CountedString text = ExpandLine(static_cast<uint16_t>(n), keepCodes);
      benchmark::DoNotOptimize(text);
    }
  });
}
BENCHMARK(BM_ExpandLine)->ArgName("keepCodes")->Arg(0)->Arg(1)->UseManualTime();

void BM_LayoutTextRow(benchmark::State& state) {
  const auto shift = static_cast<uint8_t>(state.range(0));
  MeasureAgainstCopy(state, [shift] {
    for (unsigned n = 1; n <= LineCount(); ++n) {
      TextRow row = LayoutTextRow(static_cast<uint16_t>(n), shift);
      benchmark::DoNotOptimize(row);
    }
  });
}
BENCHMARK(BM_LayoutTextRow)->ArgName("shift")->Arg(0)->Arg(10)->UseManualTime();

}  // namespace

// An argument left over after the benchmark flags names the corpus folder.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc > 1) corpusDir = argv[1];
  if (LineCount() == 0) {
    std::cerr << "no corpus text found in " << corpusDir << "\n";
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
