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
    "  --corpus DIR   folder of UTF-8 .txt files (default ../shared/corpus);\n"
    "                 kjv_Exodus.txt, kjv_Ruth.txt and the last 20% of jargon.txt\n"
    "                 are kept out of training\n"
    "  --out FILE     train a table and write it as C++ source to FILE\n"
    "  --evaluate     measure the built-in table instead of training\n"
    "  --threads N    worker threads for training (default 4)\n"
    "  --fit-all      train on the held-out parts too (to see how far a table fitted\n"
    "                 to them would go); never used for the built-in table\n";

struct Arguments {
  std::string corpus = "../shared/corpus";
  std::string out;
  bool evaluate = false;
  bool fitAll = false;
  unsigned threads = 4;
};

bool ParseArguments(int argc, char** argv, Arguments& arguments) {
  for (int k = 1; k < argc; ++k) {
    const std::string flag = argv[k];
    const bool hasValue = k + 1 < argc;
    if (flag == "--corpus" && hasValue) {
      arguments.corpus = argv[++k];
    } else if (flag == "--out" && hasValue) {
      arguments.out = argv[++k];
    } else if (flag == "--threads" && hasValue) {
      arguments.threads = static_cast<unsigned>(std::strtoul(argv[++k], nullptr, 10));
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

std::vector<PreparedLine> TrainingLines(const std::vector<CorpusPart>& parts, bool fitAll) {
  std::vector<PreparedLine> lines;
  for (const CorpusPart& part : parts) {
    if (fitAll || !part.heldOut) lines.insert(lines.end(), part.lines.begin(), part.lines.end());
  }
  return lines;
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
  TrainingOptions options;
  options.threads = arguments.threads;
  options.progress = &std::cerr;
  const auto start = std::chrono::steady_clock::now();
  const std::vector<TrainedFragment> fragments =
      TrainFragmentTable(TrainingLines(parts, arguments.fitAll), options);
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
                    "(the corpus is read from ../shared/corpus unless --corpus says otherwise)"});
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
  const std::vector<CorpusPart> parts = LoadCorpus(arguments.corpus, DefaultCorpusSplit(), error);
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
