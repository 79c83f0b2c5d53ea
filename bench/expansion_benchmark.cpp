// Line expansion over a full text block of real text, each measured beside a
// plain copy of the same stored bytes in the same run; the counter
// "vs_memcpy" is the expansion's time over the copy's time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "manuscript/fragment_encoder.h"
#include "manuscript/fragment_table.h"
#include "manuscript/line_expansion.h"
#include "manuscript/manuscript_image.h"

namespace {

std::string corpusDir = "/work/shared/corpus";

bool NeedsPlainMarker(const std::string& line) {
  if (!line.empty() && line[0] == 1) return true;
  for (char c : line) {
    if (IsFragmentCode(static_cast<uint8_t>(c))) return true;
  }
  return false;
}

std::vector<uint8_t> StoredForm(const std::string& line) {
  if (NeedsPlainMarker(line)) {
    std::vector<uint8_t> stored(line.size() + 1, 1);
    std::memcpy(stored.data() + 1, line.data(), line.size());
    return stored;
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(line.data());
  return EncodeLine({bytes, line.size()}, kFragmentTable);
}

// Fills the bound image with encoded lines of the corpus until the line index
// or the text block is full. Returns the number of lines stored.
unsigned BindCorpusImage() {
  ManuscriptImage image;
  ManuscriptHeader h = HeaderOf(image);
  uint8_t* block = image.bytes.data() + layout::kHeaderSize;
  size_t at = 0;
  unsigned count = 0;
  for (const char* name : {"kjv_Genesis.txt", "kjv_Exodus.txt", "kjv_Psalms.txt", "jargon.txt"}) {
    std::ifstream in(corpusDir + "/" + name, std::ios::binary);
    std::string line;
    while (count < layout::kMaxLines && std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::vector<uint8_t> stored = StoredForm(line);
      if (at + stored.size() + 1 > layout::kTextBlockSize) break;
      h.setLineOffset(++count, static_cast<uint16_t>(at));
      std::memcpy(block + at, stored.data(), stored.size());
      at += stored.size();
      block[at++] = 13;
    }
  }
  std::memset(block + at, ' ', layout::kTextBlockSize - at);
  h.setReservedByte(1);
  h.setLineCount(static_cast<uint16_t>(count));
  h.setReservedWord(1, static_cast<uint16_t>(count));
  h.setCompressed(1);
  h.setLeftMargin(2);
  BindImage(image);
  return count;
}

unsigned LineCount() {
  static const unsigned count = BindCorpusImage();
  return count;
}

// Copies every line's stored bytes, the baseline for the expansions.
void CopyEveryLine(std::vector<uint8_t>& into) {
  const uint8_t* block = TextBlock();
  for (unsigned n = 1; n <= LineCount(); ++n) {
    const uint8_t* start = block + Header().lineOffset(n);
    const size_t length = static_cast<const uint8_t*>(
                              std::memchr(start, 13, layout::kTextBlockSize - (start - block))) -
                          start;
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
