// train_fragments: trains the built-in fragment table on the corpus and writes
// its source, or measures the table this program was built with. Both print,
// for every part of the corpus, raw and stored bytes and their ratio.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "manuscript/fragment_table.h"
#include "packing/fragment_matcher.h"
#include "packing/fragment_training.h"
#include "tools/fragments/corpus_split.h"
#include "tools/fragments/storage_report.h"
#include "tools/fragments/table_source.h"

namespace {

// The tool is not bound by the binder's few seconds: by default it searches
// ten times as long for each byte of text.
const uint64_t kToolWorkPerByte = 10 * FragmentTrainingOptions{}.workPerByte;

// The defaults, held-out names and work figures here are plain text, not built from the constants,
// so a change to any of them has to be repeated in this message.
constexpr const char* kUsage =
    "usage: train_fragments (--out FILE | --evaluate) [--corpus DIR]\n"
    "  --corpus DIR   folder of UTF-8 .txt files (default corpus);\n"
    "                 kjv_Exodus.txt, kjv_Ruth.txt and the last 20% of jargon.txt\n"
    "                 are kept out of training\n"
    "  --out FILE     train a table and write it as C++ source to FILE\n"
    "  --evaluate     measure the built-in table instead of training\n"
    "  --weight FILE=N  count each line of FILE N times in training (replaces the\n"
    "                 built-in weight of that file)\n"
    "  --candidates N   character runs considered (default 3000)\n"
    "  --work N         bytes the exchange rounds and restarts may encode for each\n"
    "                   byte of text (default 30000; the binder allows 3000)\n"
    "  --fit-all      train on the held-out parts too (to see how far a table fitted\n"
    "                 to them would go); never used for the built-in table\n";

// Exactly one of `out` and `evaluate` is set once ParseArguments has succeeded; main chooses its
// mode by `evaluate` alone and relies on that.
struct Arguments {
  std::string corpus = "corpus";
  std::string out;
  bool evaluate = false;
  bool fitAll = false;
  std::vector<std::pair<std::string, unsigned>> weights;
  FragmentTrainingOptions training;
};

// Text that does not start with a number gives 0, which the callers refuse by asking for at least
// 1.
unsigned CountArgument(const char* text) {
  return static_cast<unsigned>(std::strtoul(text, nullptr, 10));
}

// Kept at 64 bits, as kToolWorkPerByte is; CountArgument would cut a large budget down to
// unsigned.
uint64_t LargeCountArgument(const char* text) {
  return std::strtoull(text, nullptr, 10);
}

// FILE=N, with N at least 1.
bool ParseWeight(const std::string& text, std::pair<std::string, unsigned>& weight) {
  // The last '=' splits the text, so a file name may hold one itself: "a=b.txt=3" gives "a=b.txt"
  // and 3. With nothing before the '=' there is no file to weigh, and the text is refused.
  const size_t equals = text.rfind('=');
  if (equals == std::string::npos || equals == 0) return false;
  weight = {text.substr(0, equals), CountArgument(text.c_str() + equals + 1)};
  return weight.second >= 1;
}

bool ParseArguments(int argc, char** argv, Arguments& arguments) {
  // Set before the flags are read, so that --work can replace it.
  arguments.training.workPerByte = kToolWorkPerByte;
  // The built-in table is trained once for every reader: the tool spends all
  // its effort rather than stopping where a step buys less than a line.
  arguments.training.stopBelowOneLine = false;
  for (int k = 1; k < argc; ++k) {
    const std::string flag = argv[k];
    // A flag that needs a value but stands last fails its own test, falls through to the final
    // else and is refused like an unknown flag.
    const bool hasValue = k + 1 < argc;
    if (flag == "--corpus" && hasValue) {
      arguments.corpus = argv[++k];
    } else if (flag == "--out" && hasValue) {
      arguments.out = argv[++k];
    } else if (flag == "--weight" && hasValue) {
      std::pair<std::string, unsigned> weight;
      if (!ParseWeight(argv[++k], weight)) return false;
      arguments.weights.push_back(weight);
    } else if (flag == "--candidates" && hasValue) {
      arguments.training.candidateCount = CountArgument(argv[++k]);
    } else if (flag == "--work" && hasValue) {
      arguments.training.workPerByte = LargeCountArgument(argv[++k]);
    } else if (flag == "--evaluate") {
      arguments.evaluate = true;
    } else if (flag == "--fit-all") {
      arguments.fitAll = true;
    } else {
      return false;
    }
  }
  // True when just one of the two is given: --evaluate alone compares true with false, while both
  // compare true with true and neither compares false with false.
  const bool oneMode = arguments.evaluate != !arguments.out.empty();
  return !arguments.corpus.empty() && oneMode && arguments.training.candidateCount >= 1;
}

// The lines trained on, as training sees them: verse lines with their book's
// name masked, lines stored plain left out. `storage` keeps the bytes the
// lines point into.
std::vector<TrainingLine> TrainingLines(const std::vector<CorpusPart>& parts, bool fitAll,
                                        std::vector<std::string>& storage) {
  // Two passes, because growing the vector may move its strings, and a short string's bytes move
  // with it. Pointers are taken only when `storage` has its final size, and the caller must leave
  // it unchanged while the lines are in use.
  storage.clear();
  for (const CorpusPart& part : parts) {
    if (!fitAll && part.heldOut) continue;
    for (const PreparedLine& line : part.lines) {
      if (!line.storedPlain) storage.push_back(WithVerseBookMasked(line.bytes));
    }
  }
  std::vector<TrainingLine> lines;
  size_t next = 0;
  for (const CorpusPart& part : parts) {
    // These skips must match the first pass exactly, or `next` would pair a line with another
    // line's bytes and weight.
    if (!fitAll && part.heldOut) continue;
    for (const PreparedLine& line : part.lines) {
      if (line.storedPlain) continue;
      const std::string& bytes = storage[next++];
      lines.push_back(
          {{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, part.trainingWeight});
    }
  }
  return lines;
}

// Returns the program's exit code: 0 once the table is written, 1 if there are too few fragments
// or the file cannot be written.
int Train(const Arguments& arguments, const std::vector<CorpusPart>& parts) {
  FragmentTrainingOptions options = arguments.training;
  const auto start = std::chrono::steady_clock::now();
  const auto seconds = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  options.progress = [&](const std::string& stage, uint64_t storedBytes) {
    std::cerr << stage << ": " << storedBytes << " stored bytes (" << static_cast<int>(seconds())
              << " s)\n";
  };
  // Declared outside the call below so that the masked bytes outlive the training that reads them.
  std::vector<std::string> storage;
  const std::vector<TrainedFragment> fragments =
      TrainFragments(TrainingLines(parts, arguments.fitAll, storage), options).fragments;
  std::cerr << "training took " << seconds() << " s\n";
  // Tested before the output is opened, since opening truncates it: a failed training leaves an
  // earlier table source as it was.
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
  // Closing flushes what is still buffered, so the test after it also catches a write that fails
  // only at the end, as on a full disk.
  out.close();
  if (!out) {
    std::cerr << "train_fragments: cannot write " << arguments.out << "\n";
    return 1;
  }
  std::cout << "trained table, written to " << arguments.out << ":\n";
  // Measured with a matcher built from the new fragments, as kFragmentTable in this running
  // program is still the table it was compiled with. All parts are passed, held-out ones included.
  PrintStorageReport(std::cout, parts, BuildFragmentMatcher(TableOfFragments(fragments)));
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
    // Removing the known entry first leaves one weight for each file named, and the last flag
    // wins: FILE=2 followed by FILE=5 ends as 5. This has to happen before LoadCorpus, which
    // receives the split.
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
