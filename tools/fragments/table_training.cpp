// Fragment table training with the optimal parse in the loop.
#include "tools/fragments/table_training.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <numeric>
#include <queue>
#include <random>
#include <span>
#include <thread>
#include <unordered_map>

#include "manuscript/fragment_matcher.h"
#include "manuscript/fragment_table.h"

namespace {

constexpr unsigned kMinCandidateLength = 2;  // a one-character fragment saves nothing
constexpr uint8_t kFirstFragmentCharacter = 32;
constexpr uint8_t kLastFragmentCharacter = 125;  // "~" and above are never in a fragment

// The distinct training lines, each with how often it occurs.
struct TrainingSet {
  std::vector<std::string> lines;
  std::vector<uint32_t> weights;
};

struct Candidate {
  std::string text;
  MatcherEntry entry;
  std::vector<uint32_t> lines;  // ascending ids of the training lines that hold the text
};

struct TrainingState {
  const TrainingSet& set;
  const std::vector<Candidate>& candidates;
  const TrainingOptions& options;
  std::vector<uint32_t> table;     // candidate ids of the current entries
  std::vector<bool> inTable;       // by candidate id
  std::vector<uint32_t> lineCost;  // stored length of each line under the table
  std::chrono::steady_clock::time_point started;
};

std::span<const uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

bool IsFragmentCharacter(uint8_t byte) {
  return byte >= kFirstFragmentCharacter && byte <= kLastFragmentCharacter;
}

TrainingSet CollectTrainingSet(const std::vector<TrainingText>& texts) {
  std::map<std::string, uint32_t> counts;  // ordered, so that line ids are fixed
  for (const TrainingText& text : texts) {
    for (const PreparedLine& line : *text.lines) {
      if (!line.storedPlain && !line.bytes.empty()) counts[line.bytes] += text.weight;
    }
  }
  TrainingSet set;
  for (const auto& [text, count] : counts) {
    set.lines.push_back(text);
    set.weights.push_back(count);
  }
  return set;
}

// Runs body(i) for i in [0, count) on the given number of threads.
template <typename Body>
void ParallelFor(size_t count, unsigned threads, const Body& body) {
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < count; i = next++) body(i);
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < std::max(threads, 1u); ++t) pool.emplace_back(work);
  work();
  for (std::thread& thread : pool) thread.join();
}

// A character run, packed as its bytes with its length above them.
uint64_t RunKey(const char* at, unsigned length) {
  uint64_t key = uint64_t{length} << 40;
  for (unsigned k = 0; k < length; ++k) key |= uint64_t{static_cast<uint8_t>(at[k])} << (8 * k);
  return key;
}

std::string RunText(uint64_t key) {
  std::string text;
  for (unsigned k = 0; k < (key >> 40); ++k) text += static_cast<char>((key >> (8 * k)) & 0xFF);
  return text;
}

// Calls visit(key) for every run of 2 to 5 fragment characters in the line.
template <typename Visit>
void ForEachRun(const std::string& line, const Visit& visit) {
  for (size_t start = 0; start < line.size(); ++start) {
    for (unsigned length = 1; length <= kMaxFragmentLength && start + length <= line.size();
         ++length) {
      if (!IsFragmentCharacter(static_cast<uint8_t>(line[start + length - 1]))) break;
      if (length >= kMinCandidateLength) visit(RunKey(line.data() + start, length));
    }
  }
}

// The runs that could save the most if each were the only fragment: weighted
// occurrences times the characters a code saves.
std::vector<Candidate> PickCandidates(const TrainingSet& set, unsigned count) {
  std::unordered_map<uint64_t, uint64_t> occurrences;
  for (size_t id = 0; id < set.lines.size(); ++id) {
    ForEachRun(set.lines[id], [&](uint64_t key) { occurrences[key] += set.weights[id]; });
  }
  std::vector<std::pair<uint64_t, uint64_t>> ranked;  // (value, key)
  for (const auto& [key, seen] : occurrences) ranked.emplace_back(seen * ((key >> 40) - 1), key);
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  ranked.resize(std::min<size_t>(ranked.size(), count));

  std::vector<Candidate> candidates;
  std::unordered_map<uint64_t, uint32_t> idOfKey;
  for (const auto& [value, key] : ranked) {
    idOfKey.emplace(key, static_cast<uint32_t>(candidates.size()));
    Candidate candidate;
    candidate.text = RunText(key);
    candidate.entry = MakeMatcherEntry(candidate.text, 0);
    candidates.push_back(std::move(candidate));
  }
  for (uint32_t id = 0; id < set.lines.size(); ++id) {
    ForEachRun(set.lines[id], [&](uint64_t key) {
      const auto found = idOfKey.find(key);
      if (found == idOfKey.end()) return;
      std::vector<uint32_t>& lines = candidates[found->second].lines;
      if (lines.empty() || lines.back() != id) lines.push_back(id);
    });
  }
  return candidates;
}

// A matcher for the current table with one entry taken out and one put in
// (either may be absent).
constexpr uint32_t kNone = UINT32_MAX;

FragmentMatcher MatcherForChange(const TrainingState& state, uint32_t removed, uint32_t added) {
  std::vector<MatcherEntry> entries;
  for (uint32_t id : state.table) {
    if (id != removed) entries.push_back(state.candidates[id].entry);
  }
  if (added != kNone) entries.push_back(state.candidates[added].entry);
  return BuildFragmentMatcher(entries);
}

// Stored bytes that `lines` would grow by under `matcher` (negative when they
// shrink), against the given cost of each line.
int64_t CostChangeFrom(const TrainingState& state, std::span<const uint32_t> lines,
                       const FragmentMatcher& matcher, const std::vector<uint32_t>& base) {
  int64_t change = 0;
  for (uint32_t id : lines) {
    const int64_t cost = static_cast<int64_t>(EncodedLength(BytesOf(state.set.lines[id]), matcher));
    change += (cost - base[id]) * state.set.weights[id];
  }
  return change;
}

// The same against the lines' costs under the current table.
int64_t CostChange(const TrainingState& state, std::span<const uint32_t> lines,
                   const FragmentMatcher& matcher) {
  return CostChangeFrom(state, lines, matcher, state.lineCost);
}

void ApplyCostsTo(const TrainingState& state, std::span<const uint32_t> lines,
                  const FragmentMatcher& matcher, std::vector<uint32_t>& costs) {
  for (uint32_t id : lines) {
    costs[id] = static_cast<uint32_t>(EncodedLength(BytesOf(state.set.lines[id]), matcher));
  }
}

int64_t TotalCost(const TrainingState& state) {
  int64_t total = 0;
  for (size_t id = 0; id < state.lineCost.size(); ++id) {
    total += int64_t{state.lineCost[id]} * state.set.weights[id];
  }
  return total;
}

void Report(const TrainingState& state, const std::string& what) {
  if (state.options.progress == nullptr) return;
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - state.started;
  *state.options.progress << what << ": " << state.table.size() << " entries, " << TotalCost(state)
                          << " stored bytes (" << static_cast<int>(elapsed.count()) << " s)\n";
}

void AddEntry(TrainingState& state, uint32_t id) {
  const FragmentMatcher matcher = MatcherForChange(state, kNone, id);
  ApplyCostsTo(state, state.candidates[id].lines, matcher, state.lineCost);
  state.table.push_back(id);
  state.inTable[id] = true;
}

// Candidates re-measured together in the greedy start; fixed, so that the
// table does not depend on the number of threads.
constexpr size_t kRemeasureBatch = 8;

// Greedy filling: repeatedly add the candidate that saves the most given the
// entries already chosen, until the table is full; candidates marked in
// `barred` are passed over. Savings are re-measured lazily: a candidate's
// saving is taken as current only when it was measured against the table as
// it is now and still beats every other candidate's last measure.
void FillGreedily(TrainingState& state, const std::vector<bool>& barred) {
  struct Measured {
    int64_t saving;
    uint32_t id;
    size_t tableSize;  // the table size it was measured against
    bool operator<(const Measured& other) const {
      return saving != other.saving ? saving < other.saving : id > other.id;
    }
  };
  std::vector<Measured> first;
  for (uint32_t id = 0; id < state.candidates.size(); ++id) {
    if (!state.inTable[id] && !barred[id]) first.push_back({0, id, 0});
  }
  ParallelFor(first.size(), state.options.threads, [&](size_t k) {
    const uint32_t id = first[k].id;
    first[k] = {-CostChange(state, state.candidates[id].lines, MatcherForChange(state, kNone, id)),
                id, state.table.size()};
  });
  std::priority_queue<Measured> queue(first.begin(), first.end());
  while (state.table.size() < kFragmentCount && !queue.empty()) {
    // Re-measure the leading candidates a few at a time, in parallel.
    std::vector<Measured> stale;
    while (!queue.empty() && queue.top().tableSize != state.table.size() &&
           stale.size() < kRemeasureBatch) {
      stale.push_back(queue.top());
      queue.pop();
    }
    if (stale.empty()) {
      const Measured best = queue.top();
      queue.pop();
      AddEntry(state, best.id);
      continue;
    }
    ParallelFor(stale.size(), state.options.threads, [&](size_t k) {
      const uint32_t id = stale[k].id;
      stale[k].saving =
          -CostChange(state, state.candidates[id].lines, MatcherForChange(state, kNone, id));
      stale[k].tableSize = state.table.size();
    });
    for (const Measured& measured : stale) queue.push(measured);
  }
}

// What each entry saves: the growth of the stored total without it.
std::vector<int64_t> EntrySavings(const TrainingState& state) {
  std::vector<int64_t> savings(state.table.size());
  ParallelFor(state.table.size(), state.options.threads, [&](size_t k) {
    const uint32_t id = state.table[k];
    savings[k] = CostChange(state, state.candidates[id].lines, MatcherForChange(state, id, kNone));
  });
  return savings;
}

// What each outside candidate would save as an extra entry.
std::vector<int64_t> CandidateGains(const TrainingState& state) {
  std::vector<int64_t> gains(state.candidates.size(), 0);
  ParallelFor(state.candidates.size(), state.options.threads, [&](size_t id) {
    if (state.inTable[id]) return;
    gains[id] = -CostChange(state, state.candidates[id].lines,
                            MatcherForChange(state, kNone, static_cast<uint32_t>(id)));
  });
  return gains;
}

// What the stored total would grow by without each entry, kept line by line
// too, so that an exchange is re-measured only on the lines that hold both the
// candidate put in and the entry taken out.
struct RemovalCosts {
  std::vector<std::vector<uint32_t>> lineCosts;  // [k][j]: cost of the entry's j-th line without it
  std::vector<int64_t> losses;                   // [k]: growth of the total without entry k
};

RemovalCosts MeasureRemovals(const TrainingState& state) {
  RemovalCosts removals{std::vector<std::vector<uint32_t>>(state.table.size()),
                        std::vector<int64_t>(state.table.size(), 0)};
  ParallelFor(state.table.size(), state.options.threads, [&](size_t k) {
    const uint32_t id = state.table[k];
    const std::vector<uint32_t>& lines = state.candidates[id].lines;
    const FragmentMatcher matcher = MatcherForChange(state, id, kNone);
    std::vector<uint32_t>& costs = removals.lineCosts[k];
    costs.resize(lines.size());
    int64_t loss = 0;
    for (size_t j = 0; j < lines.size(); ++j) {
      costs[j] = static_cast<uint32_t>(EncodedLength(BytesOf(state.set.lines[lines[j]]), matcher));
      loss += (int64_t{costs[j]} - state.lineCost[lines[j]]) * state.set.weights[lines[j]];
    }
    removals.losses[k] = loss;
  });
  return removals;
}

// Every line's cost with one candidate added as an extra entry, and which
// lines hold it; reused from candidate to candidate.
struct AddedCosts {
  std::vector<uint32_t> cost;
  std::vector<uint8_t> holds;
};

struct Exchange {
  int64_t change = 0;  // growth of the stored total; negative is better
  uint32_t removed = kNone;
};

// Adds candidate `added` to the table as an extra entry, then finds the entry
// whose removal from that larger table costs least. An entry's removal costs
// what it did without the candidate, corrected on the lines holding both.
Exchange BestExchange(const TrainingState& state, const RemovalCosts& removals, uint32_t added,
                      AddedCosts& scratch) {
  const std::vector<uint32_t>& addedLines = state.candidates[added].lines;
  const FragmentMatcher withAdded = MatcherForChange(state, kNone, added);
  int64_t gain = 0;
  for (uint32_t id : addedLines) {
    scratch.cost[id] =
        static_cast<uint32_t>(EncodedLength(BytesOf(state.set.lines[id]), withAdded));
    scratch.holds[id] = 1;
    gain += (int64_t{state.lineCost[id]} - scratch.cost[id]) * state.set.weights[id];
  }
  Exchange best;
  if (gain > 0) {
    std::vector<int64_t> losses(state.table.size());
    ParallelFor(state.table.size(), state.options.threads, [&](size_t k) {
      const uint32_t removed = state.table[k];
      const std::vector<uint32_t>& lines = state.candidates[removed].lines;
      const FragmentMatcher matcher = MatcherForChange(state, removed, added);
      int64_t loss = removals.losses[k];
      for (size_t j = 0; j < lines.size(); ++j) {
        const uint32_t id = lines[j];
        if (!scratch.holds[id]) continue;
        const int64_t both =
            static_cast<int64_t>(EncodedLength(BytesOf(state.set.lines[id]), matcher));
        loss += (both - scratch.cost[id] - removals.lineCosts[k][j] + state.lineCost[id]) *
                state.set.weights[id];
      }
      losses[k] = loss;
    });
    for (size_t k = 0; k < losses.size(); ++k) {
      if (losses[k] - gain < best.change) best = {losses[k] - gain, state.table[k]};
    }
  }
  for (uint32_t id : addedLines) scratch.holds[id] = 0;
  return best;
}

void MakeExchange(TrainingState& state, uint32_t removed, uint32_t added) {
  std::replace(state.table.begin(), state.table.end(), removed, added);
  state.inTable[removed] = false;
  state.inTable[added] = true;
  const FragmentMatcher matcher = MatcherForChange(state, kNone, kNone);
  ApplyCostsTo(state, state.candidates[removed].lines, matcher, state.lineCost);
  ApplyCostsTo(state, state.candidates[added].lines, matcher, state.lineCost);
}

// One round: measure what every outside candidate would save as an extra
// entry, then try the strongest in turn: add it, and take out whichever entry
// the larger table misses least, keeping the exchange when it lowers the
// stored total. Returns the number of exchanges made.
unsigned ExchangeRound(TrainingState& state) {
  const std::vector<int64_t> gains = CandidateGains(state);
  std::vector<uint32_t> strongest;
  for (uint32_t id = 0; id < state.candidates.size(); ++id) {
    if (!state.inTable[id] && gains[id] > 0) strongest.push_back(id);
  }
  std::sort(strongest.begin(), strongest.end(), [&](uint32_t a, uint32_t b) {
    return gains[a] != gains[b] ? gains[a] > gains[b] : a < b;
  });
  strongest.resize(std::min<size_t>(strongest.size(), state.options.candidatesPerRound));

  unsigned made = 0;
  RemovalCosts removals = MeasureRemovals(state);
  AddedCosts scratch{std::vector<uint32_t>(state.set.lines.size(), 0),
                     std::vector<uint8_t>(state.set.lines.size(), 0)};
  for (uint32_t added : strongest) {
    if (state.inTable[added]) continue;
    const Exchange best = BestExchange(state, removals, added, scratch);
    if (best.removed == kNone) continue;
    MakeExchange(state, best.removed, added);
    removals = MeasureRemovals(state);
    ++made;
  }
  return made;
}

void TakeTable(TrainingState& to, const TrainingState& from) {
  to.table = from.table;
  to.inTable = from.inTable;
  to.lineCost = from.lineCost;
}

// Exchange rounds until one makes no exchange.
void SearchLocally(TrainingState& state, const std::string& label) {
  for (unsigned round = 1; round <= state.options.maxRounds; ++round) {
    const unsigned made = ExchangeRound(state);
    Report(state,
           label + "round " + std::to_string(round) + " (" + std::to_string(made) + " exchanges)");
    if (made == 0) break;
  }
}

// Kicks the table out of its local optimum: takes a few entries out at random
// and fills their places greedily from the other candidates, so that the
// exchange rounds that follow start from elsewhere.
void Perturb(TrainingState& state, std::mt19937_64& random) {
  std::vector<bool> barred(state.candidates.size(), false);
  std::vector<uint32_t> dropped;
  for (unsigned k = 0; k < state.options.perturbation && !state.table.empty(); ++k) {
    const size_t at = random() % state.table.size();
    dropped.push_back(state.table[at]);
    barred[state.table[at]] = true;
    state.inTable[state.table[at]] = false;
    state.table.erase(state.table.begin() + static_cast<std::ptrdiff_t>(at));
  }
  const FragmentMatcher matcher = MatcherForChange(state, kNone, kNone);
  for (uint32_t id : dropped)
    ApplyCostsTo(state, state.candidates[id].lines, matcher, state.lineCost);
  FillGreedily(state, barred);
}

}  // namespace

std::vector<TrainedFragment> TrainFragmentTable(const std::vector<TrainingText>& texts,
                                                const TrainingOptions& options) {
  const TrainingSet set = CollectTrainingSet(texts);
  const std::vector<Candidate> candidates = PickCandidates(set, options.candidateCount);
  TrainingState state{set,
                      candidates,
                      options,
                      {},
                      std::vector<bool>(candidates.size(), false),
                      {},
                      std::chrono::steady_clock::now()};
  for (const std::string& line : set.lines) {
    state.lineCost.push_back(static_cast<uint32_t>(line.size()));
  }
  Report(state, "no fragments");
  FillGreedily(state, std::vector<bool>(candidates.size(), false));
  Report(state, "greedy start");
  SearchLocally(state, "");
  TrainingState best = state;
  std::mt19937_64 random(options.seed);
  for (unsigned restart = 1; restart <= options.restarts; ++restart) {
    TrainingState trial = best;
    Perturb(trial, random);
    SearchLocally(trial, "restart " + std::to_string(restart) + ", ");
    if (TotalCost(trial) < TotalCost(best)) TakeTable(best, trial);
  }
  TakeTable(state, best);
  Report(state, "best");

  const std::vector<int64_t> savings = EntrySavings(state);
  std::vector<TrainedFragment> fragments;
  for (size_t k = 0; k < state.table.size(); ++k) {
    fragments.push_back({candidates[state.table[k]].text, savings[k]});
  }
  std::sort(fragments.begin(), fragments.end(), [](const auto& a, const auto& b) {
    return a.saving != b.saving ? a.saving > b.saving : a.text < b.text;
  });
  return fragments;
}
