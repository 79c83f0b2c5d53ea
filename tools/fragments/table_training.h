// Training a fragment table on prepared text. Every table is judged by what it
// really stores: the optimal parse of every training line. A greedy start picks
// fragments one at a time by the bytes each saves given those already chosen;
// rounds of exchanges then replace the weakest entries by outside candidates
// whenever the exchange lowers the stored total.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tools/fragments/corpus_text.h"

struct TrainingOptions {
  unsigned threads = 4;
  unsigned candidateCount = 4000;  // the most promising character runs considered
  unsigned maxRounds = 60;         // exchange rounds at most
  std::ostream* progress = nullptr;
};

struct TrainedFragment {
  std::string text;
  int64_t saving = 0;  // stored bytes the table would grow by without it
};

// The 128 fragments, strongest first. Lines stored plain are not trained on.
std::vector<TrainedFragment> TrainFragmentTable(const std::vector<PreparedLine>& lines,
                                                const TrainingOptions& options);
