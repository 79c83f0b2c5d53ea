// train_fragments: trains the built-in fragment table on the corpus and writes
// its source, or measures the table this program was built with. Both print,
// for every part of the corpus, raw and stored bytes and their ratio.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "manuscript/fragment_matcher.h"
#include "manuscript/fragment_table.h"
#include "tools/fragments/corpus_split.h"
#include "tools/fragments/storage_report.h"
#include "tools/fragments/table_source.h"
#include "tools/fragments/table_training.h"

namespace {

constexpr const char* kUsage =
    "usage: train_fragments (--out FILE | --evaluate) [--corpus DIR] [--threads N]\n"
    "  --corpus DIR   folder of UTF-8 .txt files (default corpus);\n"
    "                 kjv_Exodus.txt, kjv_Ruth.txt and the last 20% of jargon.txt\n"
    "                 are kept out of training\n"
    "  --out FILE     train a table and write it as C++ source to FILE\n"
    "  --evaluate     measure the built-in table instead of training\n"
    "  --threads N    worker threads for training (default 4)\n"
    "  --weight FILE=N  count each line of FILE N times in training (replaces the\n"
    "                 built-in weight of that file)\n"
    "  --candidates N   character runs considered (default 4000)\n"
    "  --per-round N    outside candidates tried per exchange round (default 300)\n"
    "  --restarts N     perturbed searches after the first (default 8)\n"
    "  --perturbation N entries replaced at random before each (default 12)\n"
    "  --fit-all      train on the held-out parts too (to see how far a table fitted\n"
    "                 to them would go); never used for the built-in table\n";

struct Arguments {
  std::string corpus = "corpus";
  std::string out;
  bool evaluate = false;
  bool fitAll = false;
  unsigned threads = 4;
  std::vector<std::pair<std::string, unsigned>> weights;
  TrainingOptions training;
};

unsigned CountArgument(const char* text) {
  return static_cast<unsigned>(std::strtoul(text, nullptr, 10));
}

// FILE=N, with N at least 1.
bool ParseWeight(const std::string& text, std::pair<std::string, unsigned>& weight) {
  const size_t equals = text.rfind('=');
  if (equals == std::string::npos || equals == 0) return false;
  weight = {text.substr(0, equals), CountArgument(text.c_str() + equals + 1)};
  return weight.second >= 1;
}

bool ParseArguments(int argc, char** argv, Arguments& arguments) {
  for (int k = 1; k < argc; ++k) {
    const std::string flag = argv[k];
    const bool hasValue = k + 1 < argc;
    if (flag == "--corpus" && hasValue) {
      arguments.corpus = argv[++k];
    } else if (flag == "--out" && hasValue) {
      arguments.out = argv[++k];
    } else if (flag == "--threads" && hasValue) {
      arguments.threads = CountArgument(argv[++k]);
    } else if (flag == "--weight" && hasValue) {
      std::pair<std::string, unsigned> weight;
      if (!ParseWeight(argv[++k], weight)) return false;
      arguments.weights.push_back(weight);
    } else if (flag == "--candidates" && hasValue) {
      arguments.training.candidateCount = CountArgument(argv[++k]);
    } else if (flag == "--restarts" && hasValue) {
      arguments.training.restarts = CountArgument(argv[++k]);
    } else if (flag == "--perturbation" && hasValue) {
      arguments.training.perturbation = CountArgument(argv[++k]);
    } else if (flag == "--per-round" && hasValue) {
      arguments.training.candidatesPerRound = CountArgument(argv[++k]);
    } else if (flag == "--evaluate") {
      arguments.evaluate = true;
    } else if (flag == "--fit-all") {
      arguments.fitAll = true;
    } else {
      return false;
    }
  }
  const bool oneMode = arguments.evaluate != !arguments.out.empty();
  return !arguments.corpus.empty() && oneMode && arguments.threads >= 1;
}

// The parts trained on, as training sees them: verse lines with their book's
// name masked. `storage` keeps the lines the texts point into.
std::vector<TrainingText> TrainingTexts(const std::vector<CorpusPart>& parts, bool fitAll,
                                        std::vector<std::vector<PreparedLine>>& storage) {
  storage.clear();
  storage.reserve(parts.size());
  std::vector<TrainingText> texts;
  for (const CorpusPart& part : parts) {
    if (!fitAll && part.heldOut) continue;
    std::vector<PreparedLine>& lines = storage.emplace_back(part.lines);
    for (PreparedLine& line : lines) line.bytes = WithVerseBookMasked(line.bytes);
    texts.push_back({&lines, part.trainingWeight});
  }
  return texts;
}

FragmentTable TableOf(const std::vector<TrainedFragment>& fragments) {
  FragmentTable table{};
  for (size_t k = 0; k < fragments.size() && k < kFragmentCount; ++k) {
    table[k][0] = static_cast<uint8_t>(fragments[k].text.size());
    std::memcpy(table[k].data() + 1, fragments[k].text.data(), fragments[k].text.size());
  }
  return table;
}

int Train(const Arguments& arguments, const std::vector<CorpusPart>& parts) {
  TrainingOptions options = arguments.training;
  options.threads = arguments.threads;
  options.progress = &std::cerr;
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::vector<PreparedLine>> storage;
  const std::vector<TrainedFragment> fragments =
      TrainFragmentTable(TrainingTexts(parts, arguments.fitAll, storage), options);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::cerr << "training took " << took.count() << " s\n";
  if (fragments.size() != kFragmentCount) {
    std::cerr << "train_fragments: the corpus gives only " << fragments.size()
              << " usable fragments, " << kFragmentCount << " are needed\n";
    return 1;
  }

  std::ofstream out(arguments.out, std::ios::binary | std::ios::trunc);
  WriteTableSource(out, fragments,
                   {"cmake --build build --target train_fragments",
                    "build/tools/fragments/train_fragments --out manuscript/fragment_table.cpp",
                    "(the corpus is read from corpus/ unless --corpus says otherwise)"});
  out.close();
  if (!out) {
    std::cerr << "train_fragments: cannot write " << arguments.out << "\n";
    return 1;
  }
  std::cout << "trained table, written to " << arguments.out << ":\n";
  PrintStorageReport(std::cout, parts, BuildFragmentMatcher(TableOf(fragments)));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  if (!ParseArguments(argc, argv, arguments)) {
    std::cerr << kUsage;
    return 2;
  }
  std::string error;
  CorpusSplit split = DefaultCorpusSplit();
  for (const auto& [file, weight] : arguments.weights) {
    std::erase_if(split.trainingWeights, [&](const auto& known) { return known.first == file; });
    split.trainingWeights.emplace_back(file, weight);
  }
  const std::vector<CorpusPart> parts = LoadCorpus(arguments.corpus, split, error);
  if (!error.empty()) {
    std::cerr << "train_fragments: " << error << "\n";
    return 1;
  }
  if (arguments.evaluate) {
    std::cout << "built-in table:\n";
    PrintStorageReport(std::cout, parts, BuildFragmentMatcher(kFragmentTable));
    return 0;
  }
  return Train(arguments, parts);
}
