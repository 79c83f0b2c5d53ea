// Training a fragment table on the lines it is to store. The binder trains one
// for every book it binds; the trainer in tools/fragments runs the same
// training on the whole corpus. Every step is judged by what the table really
// stores: the encoder's optimal parse of the lines.
//
// A greedy start adds, one at a time, the character run that lowers the
// stored total most given the runs already chosen; exchange rounds then swap
// a table entry for an outside run whenever that lowers the total, until no
// exchange does; while the work allowed lasts, rounds of restarts from
// perturbed copies of the best table look for a better one. Measures and
// restarts run side by side on the machine's cores, but which measures are
// taken, how many restarts run and with which seeds never depend on the
// cores or their timing: the table depends on nothing but the lines and the
// options, so the same lines always give the same table on every machine.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "manuscript/fragment_table.h"

// One line to train on (its bytes, no line end), counting `weight` times. A
// line to be stored behind the plain-line marker is not given to training.
struct TrainingLine {
  std::span<const uint8_t> bytes;
  uint32_t weight = 1;
};

struct FragmentTrainingOptions {
  // The most promising character runs considered: those with the most
  // occurrences times characters a code would save.
  unsigned candidateCount = 3000;
  // Training reads at most about this many bytes of the lines (0: all of
  // them): of a longer text, every k-th line, evenly spread over it.
  size_t textLimit = 0;
  // The training effort beyond the greedy start: the exchange rounds and
  // restarts stop once the lines they have measured hold this many bytes for
  // every byte of text trained on (a measure counts its whole line, however
  // little of it is parsed again). Counted in bytes rather than seconds, so
  // that the result does not depend on the machine or its load; per byte of
  // text, so that every book gets the same care in time to its length.
  uint64_t workPerByte = 3000;
  // End each search once a step (an exchange round, a round of restarts)
  // lowers the stored total by less than one line of text, the average
  // stored line: further effort would not fit another line into a book.
  // Off, the searches go on while they find anything and work is left.
  bool stopBelowOneLine = true;
  // Threads to measure on (0: the machine's cores, at most 8 and one for
  // each 16 KiB of text); the restarts share them out, each on a thread of
  // its own when there are several. The table is the same for any number.
  unsigned threads = 0;
  // Told of each stage and round with the stored total so far, when set.
  std::function<void(const std::string& stage, uint64_t storedBytes)> progress;
};

struct TrainedFragment {
  std::string text;    // 2 to kMaxFragmentLength fragment characters
  int64_t saving = 0;  // stored bytes (weighted) the lines would grow by without it
};

struct FragmentTraining {
  // At most kFragmentCount fragments, strongest first; fewer only when the
  // lines hold fewer distinct runs.
  std::vector<TrainedFragment> fragments;
  uint64_t storedBytes = 0;   // weighted stored bytes of the lines, line ends not counted
  uint64_t encodedBytes = 0;  // bytes of the lines measured, greedy start included
};

FragmentTraining TrainFragments(std::span<const TrainingLine> lines,
                                const FragmentTrainingOptions& options = {});

// The table of the trained fragments, in their order from code 127 on. Codes
// left over (lines with fewer runs than codes) stand for single characters,
// which the encoder never uses.
FragmentTable TableOfFragments(const std::vector<TrainedFragment>& fragments);
