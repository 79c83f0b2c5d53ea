// The corpus divided into the parts a table is trained on and the parts kept
// out of training to measure it on: whole files held out by name, and of one
// file a contiguous tail held out while its head is trained on.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/fragments/corpus_text.h"

struct CorpusPart {
  std::string name;  // the file's name, with the share of it when split
  std::vector<PreparedLine> lines;
  bool heldOut = false;
  unsigned trainingWeight = 1;  // how many times each of its lines counts in training
};

struct CorpusSplit {
  std::vector<std::string> heldOutFiles;  // whole files kept out of training
  std::string splitFile;                  // the file whose tail is kept out
  unsigned heldOutTailPercent = 20;       // how much of its tail, by lines
  // Files whose lines count other than defaultTrainingWeight times in
  // training, with their weight.
  std::vector<std::pair<std::string, unsigned>> trainingWeights;
  unsigned defaultTrainingWeight = 1;
};

// The split the built-in table is trained with.
CorpusSplit DefaultCorpusSplit();

// Every *.txt file of `directory`, in name order, divided as `split` says.
// Fills `error` and returns nothing when the directory or a file cannot be
// read.
std::vector<CorpusPart> LoadCorpus(const std::string& directory, const CorpusSplit& split,
                                   std::string& error);
