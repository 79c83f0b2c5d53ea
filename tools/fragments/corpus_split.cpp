// Loading the corpus and dividing it into training and held-out parts.
#include "tools/fragments/corpus_split.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

std::vector<std::string> TextFilesIn(const std::string& directory, std::string& error) {
  std::vector<std::string> names;
  std::error_code failure;
  // Given the error code, the iterator reports a directory it cannot open through failure instead
  // of throwing. It then equals the end iterator, so the loop body does not run.
  for (const auto& entry : std::filesystem::directory_iterator(directory, failure)) {
    if (entry.is_regular_file() && entry.path().extension() == ".txt") {
      names.push_back(entry.path().filename().string());
    }
  }
  if (failure) error = "cannot read the corpus directory " + directory + ": " + failure.message();
  // The order in which a directory is listed is unspecified. Sorting gives the parts the same
  // order whatever the file system returns.
  std::sort(names.begin(), names.end());
  if (error.empty() && names.empty()) error = "no .txt files in " + directory;
  return names;
}

unsigned TrainingWeightOf(const CorpusSplit& split, const std::string& name) {
  for (const auto& [file, weight] : split.trainingWeights) {
    if (file == name) return weight;
  }
  return split.defaultTrainingWeight;
}

void AddSplitFile(std::vector<CorpusPart>& parts, const std::string& name,
                  std::vector<PreparedLine> lines, unsigned tailPercent, unsigned weight) {
  // The division rounds down, so the odd line goes to the training part: 20 percent of 99 lines
  // keeps 19 and trains on 80. The cap at 100 keeps tail within the line count, so the subtraction
  // below cannot wrap.
  const size_t tail = lines.size() * std::min(tailPercent, 100u) / 100;
  const size_t head = lines.size() - tail;
  CorpusPart trained{
      name + " (first " + std::to_string(100 - tailPercent) + "%)", {}, false, weight};
  CorpusPart kept{name + " (last " + std::to_string(tailPercent) + "%)", {}, true, weight};
  const auto firstKept = lines.begin() + static_cast<std::ptrdiff_t>(head);
  trained.lines.assign(lines.begin(), firstKept);
  kept.lines.assign(firstKept, lines.end());
  parts.push_back(std::move(trained));
  parts.push_back(std::move(kept));
}

}  // namespace

CorpusSplit DefaultCorpusSplit() {
  // The reference book's prose counts a fifth more than the verse, whose
  // books repeat a narrow vocabulary, so that the table leans toward prose.
  return CorpusSplit{{"kjv_Exodus.txt", "kjv_Ruth.txt"}, "jargon.txt", 20, {{"jargon.txt", 6}}, 5};
}

// The caller must pass an empty error. It is not cleared here, and a message left from before
// would make the result empty even after a good load.
std::vector<CorpusPart> LoadCorpus(const std::string& directory, const CorpusSplit& split,
                                   std::string& error) {
  std::vector<CorpusPart> parts;
  for (const std::string& name : TextFilesIn(directory, error)) {
    bool ok = false;
    const std::string text = ReadWholeFile(directory + "/" + name, ok);
    if (!ok) {
      error = "cannot read " + directory + "/" + name;
      // One unreadable file discards the parts already loaded, so a caller never gets half a
      // corpus.
      return {};
    }
    std::vector<PreparedLine> lines = PrepareText(text);
    const unsigned weight = TrainingWeightOf(split, name);
    // This test comes first, so the split file is divided even if it is also listed among the
    // held-out files.
    if (name == split.splitFile) {
      AddSplitFile(parts, name, std::move(lines), split.heldOutTailPercent, weight);
      continue;
    }
    const bool heldOut = std::find(split.heldOutFiles.begin(), split.heldOutFiles.end(), name) !=
                         split.heldOutFiles.end();
    parts.push_back(CorpusPart{name, std::move(lines), heldOut, weight});
  }
  // Catches the errors of TextFilesIn, which come back with no names and so skip the loop.
  if (!error.empty()) return {};
  return parts;
}
