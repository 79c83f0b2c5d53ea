// Training a fragment table on prepared text. Every table is judged by what it
// really stores: the optimal parse of every training line. A greedy start picks
// fragments one at a time by the bytes each saves given those already chosen;
// rounds of exchanges then replace entries by outside candidates whenever the
// exchange lowers the stored total, and a few restarts from a perturbed copy
// of the best table look for a better local optimum.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tools/fragments/corpus_text.h"

// Lines to train on, each counting `weight` times.
struct TrainingText {
  const std::vector<PreparedLine>* lines = nullptr;
  unsigned weight = 1;
};

struct TrainingOptions {
  unsigned threads = 4;
  unsigned candidateCount = 4000;     // the most promising character runs considered
  unsigned candidatesPerRound = 300;  // strongest outside candidates tried per exchange round
  unsigned maxRounds = 60;            // exchange rounds at most
  unsigned restarts = 8;              // perturbed searches from the best table so far
  unsigned perturbation = 12;         // entries replaced at random before each of them
  uint64_t seed = 1;                  // of the random choices, so that training repeats
  std::ostream* progress = nullptr;
};

struct TrainedFragment {
  std::string text;
  int64_t saving = 0;  // stored bytes the table would grow by without it
};

// The 128 fragments, strongest first. Lines stored plain are not trained on.
std::vector<TrainedFragment> TrainFragmentTable(const std::vector<TrainingText>& texts,
                                                const TrainingOptions& options);
