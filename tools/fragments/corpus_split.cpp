// Loading the corpus and dividing it into training and held-out parts.
#include "tools/fragments/corpus_split.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

std::vector<std::string> TextFilesIn(const std::string& directory, std::string& error) {
  std::vector<std::string> names;
  std::error_code failure;
  for (const auto& entry : std::filesystem::directory_iterator(directory, failure)) {
    if (entry.is_regular_file() && entry.path().extension() == ".txt") {
      names.push_back(entry.path().filename().string());
    }
  }
  if (failure) error = "cannot read the corpus directory " + directory + ": " + failure.message();
  std::sort(names.begin(), names.end());
  if (error.empty() && names.empty()) error = "no .txt files in " + directory;
  return names;
}

void AddSplitFile(std::vector<CorpusPart>& parts, const std::string& name,
                  std::vector<PreparedLine> lines, unsigned tailPercent) {
  const size_t tail = lines.size() * std::min(tailPercent, 100u) / 100;
  const size_t head = lines.size() - tail;
  CorpusPart trained{name + " (first " + std::to_string(100 - tailPercent) + "%)", {}, false};
  CorpusPart kept{name + " (last " + std::to_string(tailPercent) + "%)", {}, true};
  trained.lines.assign(lines.begin(), lines.begin() + head);
  kept.lines.assign(lines.begin() + head, lines.end());
  parts.push_back(std::move(trained));
  parts.push_back(std::move(kept));
}

}  // namespace

CorpusSplit DefaultCorpusSplit() {
  return CorpusSplit{{"kjv_Exodus.txt", "kjv_Ruth.txt"}, "jargon.txt", 20};
}

std::vector<CorpusPart> LoadCorpus(const std::string& directory, const CorpusSplit& split,
                                   std::string& error) {
  std::vector<CorpusPart> parts;
  for (const std::string& name : TextFilesIn(directory, error)) {
    bool ok = false;
    const std::string text = ReadWholeFile(directory + "/" + name, ok);
    if (!ok) {
      error = "cannot read " + directory + "/" + name;
      return {};
    }
    std::vector<PreparedLine> lines = PrepareText(text);
    if (name == split.splitFile) {
      AddSplitFile(parts, name, std::move(lines), split.heldOutTailPercent);
      continue;
    }
    const bool heldOut = std::find(split.heldOutFiles.begin(), split.heldOutFiles.end(), name) !=
                         split.heldOutFiles.end();
    parts.push_back(CorpusPart{name, std::move(lines), heldOut});
  }
  if (!error.empty()) return {};
  return parts;
}
