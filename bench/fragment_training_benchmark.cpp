// The fragment table the binder trains for each book: how long training takes
// for a full text block, what more training effort buys, and how compactly
// each book of the corpus is stored with its own table and with the built-in
// one, each bound on its own.
//
//   build/bench/fragment_training_benchmark
//   build/bench/fragment_training_benchmark --benchmark_filter=CorpusBook
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "binder/book_table.h"
#include "binder/line_storage.h"
#include "binder/source_parser.h"
#include "manuscript/manuscript_image.h"
#include "packing/fragment_training.h"
#include "packing/storage_ratio.h"
#include "tests/support/corpus/bindable_text.h"

namespace {

std::string CorpusFile(const char* name) {
  std::ifstream in(std::string(BENCH_SOURCE_DIR) + "/corpus/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The book as the binder takes it; the King James books bind as they are,
// the Jargon File loses the lines with characters the code page lacks.
BoundSource BindableSource(const std::string& text) {
  Diagnostics diagnostics;
  return ParseSource(BindableText(text), diagnostics);
}

// The lines training sees: those not stored behind the plain-line marker.
std::vector<TrainingLine> TrainingLinesOf(const BoundSource& source) {
  std::vector<TrainingLine> lines;
  for (const SourceTextLine& line : source.lines) {
    if (!NeedsPlainLineMarker(line.bytes)) lines.push_back({line.bytes, 1});
  }
  return lines;
}

// A full text block of English: the opening of Genesis, as many lines as make
// 133,000 raw bytes, which its own table stores in about 64,500 bytes.
const BoundSource& FullBlock() {
  static const BoundSource block = [] {
    BoundSource source = BindableSource(CorpusFile("kjv_Genesis.txt"));
    size_t raw = 0, kept = 0;
    while (kept < source.lines.size() && raw < 133000) raw += source.lines[kept++].bytes.size() + 1;
    source.lines.resize(kept);
    return source;
  }();
  return block;
}

void SetStorageCounters(benchmark::State& state, const StorageTally& tally) {
  state.counters["stored"] = static_cast<double>(tally.storedBytes);
  state.counters["raw"] = static_cast<double>(tally.rawBytes);
  state.counters["ratio"] = StorageRatio(tally);
}

// Training as the binder trains at every bind, on a full block, on the
// threads the binder would use (up to eight; "Time" is the wall time).
void BM_TrainFullBlock(benchmark::State& state) {
  const BoundSource& source = FullBlock();
  BookTable choice;
  for (auto _ : state) {
    choice = ChooseBookTable(source, TableRequest::kBook);
    benchmark::DoNotOptimize(choice.table);
  }
  SetStorageCounters(state, choice.trainedTally);
  state.counters["builtin_stored"] = static_cast<double>(choice.builtIn.storedBytes);
}
BENCHMARK(BM_TrainFullBlock)->Unit(benchmark::kMillisecond)->Iterations(3);

// What more effort buys on the same block: the binder's effort is 3000
// bytes encoded per byte of text; 0 stops after the greedy start.
void BM_TrainingEffort(benchmark::State& state) {
  const BoundSource& source = FullBlock();
  const std::vector<TrainingLine> lines = TrainingLinesOf(source);
  FragmentTrainingOptions options;
  options.workPerByte = static_cast<uint64_t>(state.range(0));
  FragmentTable table{};
  for (auto _ : state) {
    table = TableOfFragments(TrainFragments(lines, options).fragments);
    benchmark::DoNotOptimize(table);
  }
  SetStorageCounters(state, TallyWithTable(source, table));
}
BENCHMARK(BM_TrainingEffort)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Arg(0)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(3000)
    ->Arg(6000)
    ->Arg(12000)
    ->Arg(24000);

// How many of the book's lines, from the first, fit the text block with the
// table.
size_t LinesThatFit(const BoundSource& source, const FragmentTable& table) {
  size_t used = 0, lines = 0;
  for (const SourceTextLine& line : source.lines) {
    used += StoreLine(line.bytes, source.compressed, table).size() + 1;
    if (used > layout::kTextBlockSize) break;
    ++lines;
  }
  return lines;
}

// Each book of the corpus bound on its own, whole: the stored size with its
// own table and with the built-in one, whether it fits a reader, and if not
// how many of its lines do.
// The book's own table is trained here as the binder trains it, also for a
// book far too large for a reader, for which the binder trains none.
void BM_CorpusBook(benchmark::State& state, const char* file) {
  const BoundSource source = BindableSource(CorpusFile(file));
  const std::vector<TrainingLine> lines = TrainingLinesOf(source);
  FragmentTrainingOptions options;
  options.textLimit = kTrainingTextLimit;
  BookTable choice;
  for (auto _ : state) {
    const FragmentTable trained = TableOfFragments(TrainFragments(lines, options).fragments);
    choice.builtIn = TallyWithTable(source, kFragmentTable);
    choice.trainedTally = TallyWithTable(source, trained);
    choice.own = choice.trainedTally.storedBytes < choice.builtIn.storedBytes;
    choice.table = choice.own ? trained : kFragmentTable;
    benchmark::DoNotOptimize(choice.table);
  }
  const StorageTally& chosen = choice.own ? choice.trainedTally : choice.builtIn;
  state.counters["raw"] = static_cast<double>(chosen.rawBytes);
  state.counters["own"] = static_cast<double>(choice.trainedTally.storedBytes);
  state.counters["builtin"] = static_cast<double>(choice.builtIn.storedBytes);
  state.counters["ratio_own"] = StorageRatio(choice.trainedTally);
  state.counters["ratio_builtin"] = StorageRatio(choice.builtIn);
  state.counters["fits_own"] = chosen.storedBytes <= layout::kTextBlockSize ? 1 : 0;
  state.counters["fits_builtin"] = choice.builtIn.storedBytes <= layout::kTextBlockSize ? 1 : 0;
  state.counters["lines"] = static_cast<double>(source.lines.size());
  state.counters["lines_fit_own"] = static_cast<double>(LinesThatFit(source, choice.table));
  state.counters["lines_fit_builtin"] = static_cast<double>(LinesThatFit(source, kFragmentTable));
}
BENCHMARK_CAPTURE(BM_CorpusBook, Jonah, "kjv_Jonah.txt")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_CorpusBook, Ruth, "kjv_Ruth.txt")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_CorpusBook, Esther, "kjv_Esther.txt")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_CorpusBook, Exodus, "kjv_Exodus.txt")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_CorpusBook, Genesis, "kjv_Genesis.txt")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_CorpusBook, Psalms, "kjv_Psalms.txt")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_CorpusBook, Jargon, "jargon.txt")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
