// Fragment table training with the optimal parse in the loop.
//
// Speed comes from one representation: the distinct training lines are laid
// back to back, and for every position the candidate runs of 2 to 5
// characters that start there are looked up once, up front. The stored length
// of a line under any table is then a short dynamic program over those
// precomputed matches, reading one "in the table" flag per match, and trying
// a change to the table means flipping a flag or two and re-running it on the
// lines that hold the runs concerned.
#include "manuscript/fragment_training.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <queue>
#include <random>
#include <unordered_map>

namespace {

constexpr unsigned kShortestRun = 2;  // a one-character fragment saves nothing
constexpr unsigned kRunLengths = kMaxFragmentLength - kShortestRun + 1;
constexpr uint16_t kNoRun = std::numeric_limits<uint16_t>::max();
constexpr unsigned kMostCandidates = kNoRun;  // ids must stay below kNoRun

// The exchange rounds: outside runs tried per round, and how many of the
// entries that the table misses least each is tried against.
constexpr unsigned kTriedPerRound = 200;
constexpr unsigned kCheapestPartners = 4;
// The restarts: entries replaced at random before each, and the seed of
// those choices, fixed so that training repeats.
constexpr unsigned kPerturbation = 12;
constexpr uint64_t kRestartSeed = 1;
// Restarts end, work left or not, after this many in a row found nothing
// better: small texts would otherwise restart millions of times.
constexpr unsigned kFruitlessRestarts = 16;

// The distinct lines, back to back, each with how often it occurs.
struct LineSet {
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> start;  // line k is bytes[start[k]] to bytes[start[k + 1]]
  std::vector<uint32_t> weight;

  size_t Count() const { return weight.size(); }
  uint32_t Length(uint32_t line) const { return start[line + 1] - start[line]; }
};

// A character run, packed as its bytes with its length above them.
uint64_t RunKey(const uint8_t* at, unsigned length) {
  uint64_t key = uint64_t{length} << 40;
  for (unsigned k = 0; k < length; ++k) key |= uint64_t{at[k]} << (8 * k);
  return key;
}

unsigned RunLength(uint64_t key) {
  return static_cast<unsigned>(key >> 40);
}

std::string RunText(uint64_t key) {
  std::string text;
  for (unsigned k = 0; k < RunLength(key); ++k) text += static_cast<char>((key >> (8 * k)) & 0xFF);
  return text;
}

// The distinct lines to train on. Beyond `textLimit` bytes only every k-th
// line is kept, with k the smallest step that brings the text within it, so
// that the lines kept are spread over the whole text.
LineSet CollectLines(std::span<const TrainingLine> lines, size_t textLimit) {
  size_t textBytes = 0;
  for (const TrainingLine& line : lines) textBytes += line.bytes.size();
  const size_t step =
      textLimit == 0 ? 1 : std::max<size_t>(1, (textBytes + textLimit - 1) / textLimit);
  std::vector<const TrainingLine*> order;
  for (size_t k = 0; k < lines.size(); k += step) {
    if (!lines[k].bytes.empty() && lines[k].weight > 0) order.push_back(&lines[k]);
  }
  const auto less = [](const TrainingLine* a, const TrainingLine* b) {
    return std::lexicographical_compare(a->bytes.begin(), a->bytes.end(), b->bytes.begin(),
                                        b->bytes.end());
  };
  std::stable_sort(order.begin(), order.end(), less);
  LineSet set;
  set.start.push_back(0);
  for (size_t k = 0; k < order.size(); ++k) {
    const TrainingLine& line = *order[k];
    if (k > 0 && !less(order[k - 1], order[k])) {
      set.weight.back() += line.weight;
      continue;
    }
    set.bytes.insert(set.bytes.end(), line.bytes.begin(), line.bytes.end());
    set.start.push_back(static_cast<uint32_t>(set.bytes.size()));
    set.weight.push_back(line.weight);
  }
  return set;
}

// Calls visit(position, length) for every run of 2 to 5 fragment characters
// in the line.
template <typename Visit>
void ForEachRun(const LineSet& set, uint32_t line, const Visit& visit) {
  const uint32_t begin = set.start[line], end = set.start[line + 1];
  for (uint32_t at = begin; at < end; ++at) {
    for (unsigned length = 1; length <= kMaxFragmentLength && at + length <= end; ++length) {
      if (!IsFragmentCharacter(set.bytes[at + length - 1])) break;
      if (length >= kShortestRun) visit(at, length);
    }
  }
}

// The runs training may choose from, and where each occurs.
struct Candidates {
  std::vector<uint64_t> keys;     // by id
  std::vector<std::string> text;  // by id
  std::vector<int64_t> bound;     // by id: the most it could save (occurrences times length - 1)
  // For every byte of the line set, the ids of the runs of length 2 to 5
  // that start there (kNoRun where that run is no candidate).
  std::vector<uint16_t> runAt;
  // The ascending ids of the lines holding run id are
  // lines[linesStart[id]] to lines[linesStart[id + 1]].
  std::vector<uint32_t> linesStart;
  std::vector<uint32_t> lines;

  size_t Count() const { return keys.size(); }
  std::span<const uint32_t> LinesOf(uint16_t id) const {
    return {lines.data() + linesStart[id], lines.data() + linesStart[id + 1]};
  }
};

Candidates PickCandidates(const LineSet& set, unsigned wanted) {
  std::unordered_map<uint64_t, uint64_t> occurrences;
  for (uint32_t line = 0; line < set.Count(); ++line) {
    ForEachRun(set, line, [&](uint32_t at, unsigned length) {
      occurrences[RunKey(&set.bytes[at], length)] += set.weight[line];
    });
  }
  std::vector<std::pair<int64_t, uint64_t>> ranked;  // (bound, key)
  ranked.reserve(occurrences.size());
  for (const auto& [key, seen] : occurrences) {
    ranked.emplace_back(static_cast<int64_t>(seen * (RunLength(key) - 1)), key);
  }
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  ranked.resize(std::min<size_t>({ranked.size(), wanted, kMostCandidates}));

  Candidates candidates;
  std::unordered_map<uint64_t, uint16_t> idOf;
  for (const auto& [bound, key] : ranked) {
    idOf.emplace(key, static_cast<uint16_t>(candidates.keys.size()));
    candidates.keys.push_back(key);
    candidates.text.push_back(RunText(key));
    candidates.bound.push_back(bound);
  }
  candidates.runAt.assign(set.bytes.size() * kRunLengths, kNoRun);
  std::vector<std::vector<uint32_t>> linesOf(candidates.Count());
  for (uint32_t line = 0; line < set.Count(); ++line) {
    ForEachRun(set, line, [&](uint32_t at, unsigned length) {
      const auto found = idOf.find(RunKey(&set.bytes[at], length));
      if (found == idOf.end()) return;
      candidates.runAt[size_t{at} * kRunLengths + (length - kShortestRun)] = found->second;
      std::vector<uint32_t>& lines = linesOf[found->second];
      if (lines.empty() || lines.back() != line) lines.push_back(line);
    });
  }
  candidates.linesStart.push_back(0);
  for (const std::vector<uint32_t>& lines : linesOf) {
    candidates.lines.insert(candidates.lines.end(), lines.begin(), lines.end());
    candidates.linesStart.push_back(static_cast<uint32_t>(candidates.lines.size()));
  }
  return candidates;
}

// The table being trained and the stored length of every line under it.
// The table being trained and the stored length of every line under it.
//
// Measures are kept between uses and trusted as long as none of their lines
// has changed: a change to the table touches only the lines that hold the
// runs put in or taken out, so a measure over other lines stays exact. Every
// line records the change that last touched it, every measure the change it
// was taken after.
struct Training {
  const LineSet& set;
  const Candidates& candidates;
  // By candidate id, with room for kNoRun, which is never in the table.
  std::vector<uint8_t> inTable = std::vector<uint8_t>(size_t{kNoRun} + 1, 0);
  std::vector<uint16_t> table;      // the ids of the entries
  std::vector<uint32_t> lineCost;   // stored length of each line under the table
  std::vector<uint32_t> changedAt;  // by line: the change that last touched it
  uint32_t changes = 0;             // changes made so far
  int64_t total = 0;                // weighted sum of lineCost
  uint64_t encoded = 0;             // bytes run through LineCost

  Training(const LineSet& s, const Candidates& c)
      : set(s), candidates(c), lineCost(s.Count()), changedAt(s.Count(), 0) {
    for (uint32_t line = 0; line < set.Count(); ++line) {
      lineCost[line] = set.Length(line);
      total += int64_t{set.Length(line)} * set.weight[line];
    }
  }

  // The stored length of a line under the table as inTable has it now: the
  // fewest pieces (literals and codes, one byte each) that spell it.
  uint32_t LineCost(uint32_t line) {
    constexpr unsigned kRing = 8;  // a piece spans at most 5 bytes
    static_assert(kMaxFragmentLength < kRing);
    constexpr uint32_t kUnreached = std::numeric_limits<uint32_t>::max();
    uint32_t cost[kRing];
    std::fill(cost, cost + kRing, kUnreached);
    cost[0] = 0;
    const uint32_t length = set.Length(line);
    const uint16_t* runs = candidates.runAt.data() + size_t{set.start[line]} * kRunLengths;
    const uint8_t* const member = inTable.data();
    for (uint32_t i = 0; i < length; ++i, runs += kRunLengths) {
      const uint32_t next = cost[i % kRing] + 1;
      cost[i % kRing] = kUnreached;
      cost[(i + 1) % kRing] = std::min(cost[(i + 1) % kRing], next);
      for (unsigned k = 0; k < kRunLengths; ++k) {
        // `next` when the run is an entry, else unreached: no branch to mispredict.
        const uint32_t reach = next | (uint32_t{member[runs[k]]} - 1u);
        uint32_t& target = cost[(i + kShortestRun + k) % kRing];
        target = std::min(target, reach);
      }
    }
    encoded += length;
    return cost[length % kRing];
  }

  // True when no line of `lines` has changed since change `measuredAt`.
  bool Unchanged(std::span<const uint32_t> lines, uint32_t measuredAt) const {
    for (uint32_t line : lines) {
      if (changedAt[line] > measuredAt) return false;
    }
    return true;
  }

  // Puts `in` into the table and takes `out` out of it, and brings the lines
  // holding either up to date. kNoRun for either stands for no run.
  void Change(uint16_t in, uint16_t out) {
    ++changes;
    inTable[in] = in != kNoRun;
    inTable[out] = 0;
    if (out != kNoRun) std::erase(table, out);
    if (in != kNoRun) table.push_back(in);
    for (uint16_t id : {in, out}) {
      if (id == kNoRun) continue;
      for (uint32_t line : candidates.LinesOf(id)) {
        if (changedAt[line] == changes) continue;
        changedAt[line] = changes;
        const uint32_t cost = LineCost(line);
        total += (int64_t{cost} - lineCost[line]) * set.weight[line];
        lineCost[line] = cost;
      }
    }
  }
};

// What a run would save as one more entry, kept between rounds.
struct GainMeasure {
  int64_t gain = 0;
  uint32_t measuredAt = 0;
  bool taken = false;
};

int64_t MeasureGain(Training& t, uint16_t id) {
  t.inTable[id] = 1;
  int64_t gain = 0;
  for (uint32_t line : t.candidates.LinesOf(id)) {
    gain += (int64_t{t.lineCost[line]} - t.LineCost(line)) * t.set.weight[line];
  }
  t.inTable[id] = 0;
  return gain;
}

// Greedy filling: repeatedly add the run that saves the most given the
// entries already chosen. Savings are re-measured lazily: a run's last
// measure (at first its bound) is an estimate of what it saves now, and it is
// added only once a measure against the table as it stands still beats every
// other run's estimate. Runs marked in `barred` are passed over.
void FillGreedily(Training& t, const std::vector<uint8_t>& barred) {
  struct Estimate {
    int64_t saving;
    uint16_t id;
    uint32_t measuredAt;  // UINT32_MAX: a bound, never measured
    bool operator<(const Estimate& other) const {
      return saving != other.saving ? saving < other.saving : id > other.id;
    }
  };
  std::priority_queue<Estimate> queue;
  for (uint16_t id = 0; id < t.candidates.Count(); ++id) {
    if (!t.inTable[id] && !barred[id]) queue.push({t.candidates.bound[id], id, UINT32_MAX});
  }
  while (t.table.size() < kFragmentCount && !queue.empty()) {
    Estimate top = queue.top();
    queue.pop();
    if (top.measuredAt == t.changes) {
      t.Change(top.id, kNoRun);
      if (top.saving <= 0) break;
      continue;
    }
    top.saving = MeasureGain(t, top.id);
    top.measuredAt = t.changes;
    queue.push(top);
  }
  // No run saves anything on its own any more (a small text): the codes
  // left take the other runs as they come, which costs nothing and may
  // save together what none saves alone.
  while (t.table.size() < kFragmentCount && !queue.empty()) {
    if (!t.inTable[queue.top().id]) t.Change(queue.top().id, kNoRun);
    queue.pop();
  }
}

// True when the two runs share characters in a way that makes their savings
// depend on each other: one holds the other, or one's end is the other's start.
bool Entangled(const std::string& a, const std::string& b) {
  if (a.find(b) != std::string::npos || b.find(a) != std::string::npos) return true;
  const auto overlaps = [](const std::string& x, const std::string& y) {
    for (size_t k = std::min(x.size(), y.size()) - 1; k >= 2; --k) {
      if (x.compare(x.size() - k, k, y, 0, k) == 0) return true;
    }
    return false;
  };
  return overlaps(a, b) || overlaps(b, a);
}

// What the table would lose without each entry, line by line, so that an
// exchange needs measuring only on the lines that hold both runs.
struct RemovalMeasure {
  std::vector<uint32_t> costs;  // each line of the entry's, without it
  int64_t loss = 0;             // growth of the stored total without it
  uint32_t measuredAt = 0;
  bool taken = false;
};

void MeasureRemoval(Training& t, uint16_t id, RemovalMeasure& m) {
  const std::span<const uint32_t> lines = t.candidates.LinesOf(id);
  t.inTable[id] = 0;
  m.costs.resize(lines.size());
  m.loss = 0;
  for (size_t j = 0; j < lines.size(); ++j) {
    m.costs[j] = t.LineCost(lines[j]);
    m.loss += (int64_t{m.costs[j]} - t.lineCost[lines[j]]) * t.set.weight[lines[j]];
  }
  t.inTable[id] = 1;
  m.measuredAt = t.changes;
  m.taken = true;
}

struct ExchangeSearch {
  Training& t;
  std::vector<GainMeasure> gains;        // by candidate id
  std::vector<RemovalMeasure> removals;  // by candidate id, for entries
  // The lines of the run being tried: cost with it as an extra entry.
  std::vector<uint32_t> costWith;
  std::vector<uint8_t> holds;

  explicit ExchangeSearch(Training& training)
      : t(training),
        gains(training.candidates.Count()),
        removals(training.candidates.Count()),
        costWith(training.set.Count(), 0),
        holds(training.set.Count(), 0) {}

  const RemovalMeasure& Removal(uint16_t id) {
    if (!Current(id)) MeasureRemoval(t, id, removals[id]);
    return removals[id];
  }

  int64_t Gain(uint16_t id) {
    GainMeasure& m = gains[id];
    if (!m.taken || !t.Unchanged(t.candidates.LinesOf(id), m.measuredAt)) {
      m = {MeasureGain(t, id), t.changes, true};
    }
    return m.gain;
  }

  // The outside runs that would save the most as an extra entry, strongest
  // first. Runs come in the order of their bounds, and none is measured once
  // no bound left can beat the weakest kept.
  std::vector<uint16_t> StrongestOutside(unsigned count) {
    using Measured = std::pair<int64_t, uint16_t>;
    std::vector<Measured> kept;  // a heap with the weakest in front
    const auto stronger = [](const Measured& a, const Measured& b) {
      return a.first != b.first ? a.first > b.first : a.second < b.second;
    };
    // Ids run from the largest bound to the smallest.
    for (uint16_t id = 0; id < t.candidates.Count(); ++id) {
      if (t.inTable[id]) continue;
      if (kept.size() == count && t.candidates.bound[id] <= kept.front().first) break;
      const Measured measured{Gain(id), id};
      if (measured.first <= 0) continue;
      if (kept.size() < count) {
        kept.push_back(measured);
        std::push_heap(kept.begin(), kept.end(), stronger);
      } else if (stronger(measured, kept.front())) {
        std::pop_heap(kept.begin(), kept.end(), stronger);
        kept.back() = measured;
        std::push_heap(kept.begin(), kept.end(), stronger);
      }
    }
    std::sort(kept.begin(), kept.end(), stronger);
    std::vector<uint16_t> ids;
    for (const Measured& m : kept) ids.push_back(m.second);
    return ids;
  }

  bool Current(uint16_t id) const {
    const RemovalMeasure& m = removals[id];
    return m.taken && t.Unchanged(t.candidates.LinesOf(id), m.measuredAt);
  }

  // The entries the table misses least. Out-of-date measures serve as
  // estimates: only the entries that come out cheapest are measured again,
  // until the cheapest are all measured against the table as it is.
  std::vector<uint16_t> Cheapest(unsigned count) {
    const auto cheaper = [&](uint16_t a, uint16_t b) {
      const int64_t la = removals[a].loss, lb = removals[b].loss;
      return la != lb ? la < lb : a < b;
    };
    const size_t kept = std::min<size_t>(count, t.table.size());
    std::vector<uint16_t> entries;
    while (true) {
      entries = t.table;
      for (uint16_t id : entries) {
        if (!removals[id].taken) MeasureRemoval(t, id, removals[id]);
      }
      std::partial_sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(kept),
                        entries.end(), cheaper);
      entries.resize(kept);
      bool allCurrent = true;
      for (uint16_t id : entries) {
        if (Current(id)) continue;
        MeasureRemoval(t, id, removals[id]);
        allCurrent = false;
      }
      if (allCurrent) return entries;
    }
  }

  // Measures the lines of `in` with it as an extra entry.
  void MeasureWith(uint16_t in) {
    t.inTable[in] = 1;
    for (uint32_t line : t.candidates.LinesOf(in)) {
      costWith[line] = t.LineCost(line);
      holds[line] = 1;
    }
    t.inTable[in] = 0;
  }

  void ForgetWith(uint16_t in) {
    for (uint32_t line : t.candidates.LinesOf(in)) holds[line] = 0;
  }

  // Growth of the stored total if entry `out` made way for `in` (measured
  // with MeasureWith): what `in` saves and `out` loses on their own,
  // corrected on the lines that hold both.
  int64_t ExchangeChange(uint16_t in, int64_t gain, uint16_t out) {
    const RemovalMeasure& removal = Removal(out);
    int64_t change = removal.loss - gain;
    const std::span<const uint32_t> lines = t.candidates.LinesOf(out);
    t.inTable[in] = 1;
    t.inTable[out] = 0;
    for (size_t j = 0; j < lines.size(); ++j) {
      const uint32_t line = lines[j];
      if (!holds[line]) continue;
      const int64_t both = t.LineCost(line);
      change += (both - costWith[line] - removal.costs[j] + t.lineCost[line]) * t.set.weight[line];
    }
    t.inTable[in] = 0;
    t.inTable[out] = 1;
    return change;
  }

  // One round: the strongest outside runs in turn, each tried in place of
  // the entries it is entangled with and of the entries the table misses
  // least; the best exchange is made when it lowers the stored total.
  // Returns the number of exchanges made.
  unsigned Round(uint64_t workLimit) {
    unsigned made = 0;
    for (uint16_t in : StrongestOutside(kTriedPerRound)) {
      if (t.encoded >= workLimit) break;
      if (t.inTable[in]) continue;
      const int64_t gain = Gain(in);
      std::vector<uint16_t> partners;
      for (uint16_t entry : t.table) {
        if (Entangled(t.candidates.text[in], t.candidates.text[entry])) partners.push_back(entry);
      }
      for (uint16_t entry : Cheapest(kCheapestPartners)) {
        if (removals[entry].loss < gain &&
            std::find(partners.begin(), partners.end(), entry) == partners.end()) {
          partners.push_back(entry);
        }
      }
      MeasureWith(in);
      int64_t best = 0;
      uint16_t bestOut = kNoRun;
      for (uint16_t out : partners) {
        const int64_t change = ExchangeChange(in, gain, out);
        if (change < best || (change == best && bestOut != kNoRun && out < bestOut)) {
          best = change;
          bestOut = out;
        }
      }
      ForgetWith(in);
      if (bestOut == kNoRun) continue;
      t.Change(in, bestOut);
      ++made;
    }
    return made;
  }
};

void Report(const FragmentTrainingOptions& options, const std::string& stage, const Training& t) {
  if (options.progress) options.progress(stage, static_cast<uint64_t>(t.total));
}

// Exchange rounds until one makes no exchange or the work is spent.
void SearchLocally(ExchangeSearch& search, uint64_t workLimit, const std::string& label,
                   const FragmentTrainingOptions& options) {
  for (unsigned round = 1; search.t.encoded < workLimit; ++round) {
    const unsigned made = search.Round(workLimit);
    Report(options,
           label + "round " + std::to_string(round) + ", " + std::to_string(made) + " exchanges",
           search.t);
    if (made == 0) break;
  }
}

// Kicks the table out of its local optimum: takes a few entries out at
// random and fills their places greedily from the other runs, so that the
// exchange rounds that follow start from elsewhere.
void Perturb(Training& t, std::mt19937_64& random) {
  std::vector<uint8_t> barred(t.candidates.Count(), 0);
  for (unsigned k = 0; k < kPerturbation && !t.table.empty(); ++k) {
    const uint16_t out = t.table[random() % t.table.size()];
    barred[out] = 1;
    t.Change(kNoRun, out);
  }
  FillGreedily(t, barred);
}

// Makes `entries` the table again.
void Restore(Training& t, const std::vector<uint16_t>& entries) {
  std::vector<uint16_t> surplus, missing;
  for (uint16_t id : t.table) {
    if (std::find(entries.begin(), entries.end(), id) == entries.end()) surplus.push_back(id);
  }
  for (uint16_t id : entries) {
    if (!t.inTable[id]) missing.push_back(id);
  }
  for (uint16_t id : surplus) t.Change(kNoRun, id);
  for (uint16_t id : missing) t.Change(id, kNoRun);
}

}  // namespace

FragmentTraining TrainFragments(std::span<const TrainingLine> lines,
                                const FragmentTrainingOptions& options) {
  const LineSet set = CollectLines(lines, options.textLimit);
  const Candidates candidates = PickCandidates(set, options.candidateCount);
  Training t(set, candidates);
  Report(options, "no fragments", t);
  FillGreedily(t, std::vector<uint8_t>(candidates.Count(), 0));
  Report(options, "greedy start", t);
  ExchangeSearch search(t);
  const uint64_t workLimit = t.encoded + options.workPerByte * set.bytes.size();
  SearchLocally(search, workLimit, "", options);
  // Restarts from perturbed copies of the best table while work is left.
  std::vector<uint16_t> best = t.table;
  int64_t bestTotal = t.total;
  std::mt19937_64 random(kRestartSeed);
  unsigned fruitless = 0;
  for (unsigned restart = 1; t.encoded < workLimit && fruitless < kFruitlessRestarts; ++restart) {
    Perturb(t, random);
    SearchLocally(search, workLimit, "restart " + std::to_string(restart) + ", ", options);
    if (t.total < bestTotal) {
      best = t.table;
      bestTotal = t.total;
      fruitless = 0;
    } else {
      Restore(t, best);
      ++fruitless;
    }
  }
  Report(options, "best", t);

  FragmentTraining result;
  for (uint16_t id : t.table) {
    result.fragments.push_back({candidates.text[id], search.Removal(id).loss});
  }
  std::sort(result.fragments.begin(), result.fragments.end(), [](const auto& a, const auto& b) {
    return a.saving != b.saving ? a.saving > b.saving : a.text < b.text;
  });
  result.storedBytes = static_cast<uint64_t>(t.total);
  result.encodedBytes = t.encoded;
  return result;
}

FragmentTable TableOfFragments(const std::vector<TrainedFragment>& fragments) {
  FragmentTable table{};
  for (unsigned k = 0; k < kFragmentCount; ++k) {
    FragmentEntry& entry = table[k];
    if (k < fragments.size()) {
      const std::string& text = fragments[k].text;
      entry[0] = static_cast<uint8_t>(text.size());
      std::copy(text.begin(), text.end(), entry.begin() + 1);
    } else {
      entry[0] = 1;
      entry[1] = static_cast<uint8_t>('!' + k % ('}' - '!' + 1));
    }
  }
  return table;
}
