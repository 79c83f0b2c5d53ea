// Fragment table training with the optimal parse in the loop.
//
// Speed comes from one representation: the distinct training lines are laid
// back to back, and for every position the candidate runs of 2 to 5
// characters that start there are looked up once, up front. The stored length
// of a line under any table is then a short dynamic program over those
// precomputed matches, reading one "in the table" flag per match, and trying
// a change to the table means flipping a flag or two and re-running it on the
// lines that hold the runs concerned.
#include "packing/fragment_training.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <queue>
#include <random>
#include <system_error>
#include <thread>
#include <utility>

#include "packing/work_crew.h"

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
// Restarts run side by side, this many at a time, each with the seed of its
// place; the number does not depend on the machine, so neither does the
// table.
constexpr unsigned kRestartsPerRound = 4;
// Restarts end, work left or not, after this many in a row found nothing
// better: small texts would otherwise restart millions of times.
constexpr unsigned kFruitlessRestarts = 16;
// Measures taken side by side: the out-of-date estimates at the top of the
// greedy start's queue, the outside runs of an exchange round's survey, and
// the runs an exchange round tries.
// Fixed, so that which measures are taken never depends on the machine.
constexpr size_t kGreedyBatch = 16;
constexpr size_t kOutsideBatch = 1024;
constexpr size_t kTrialBatch = 16;
// Training uses the machine's cores, up to this many, and a thread for each
// kBytesPerThread of text: a short text is trained in no time, on the
// calling thread alone.
constexpr unsigned kMostThreads = 8;
constexpr size_t kBytesPerThread = 16384;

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

// Where the runs being tried start in a line: the first at offset `from`,
// the last before `to`.
struct RunSpan {
  uint32_t from = 0;
  uint32_t to = 0;
};

RunSpan Union(RunSpan a, RunSpan b) {
  return {std::min(a.from, b.from), std::max(a.to, b.to)};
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
  std::vector<RunSpan> spans;  // beside lines: where in that line the run starts

  size_t Count() const { return keys.size(); }
  std::span<const uint32_t> LinesOf(uint16_t id) const {
    return {lines.data() + linesStart[id], lines.data() + linesStart[id + 1]};
  }
  std::span<const RunSpan> SpansOf(uint16_t id) const {
    return {spans.data() + linesStart[id], spans.data() + linesStart[id + 1]};
  }
};

// Every distinct run of the line set with its weighted occurrences, numbered
// in the order first seen, and for every position and length the number of
// the run found there. The runs are found through an open-addressing table
// (a key is never 0: its length sits above its bytes) that grows to keep
// probes short, so one hashing per run serves both the tally and the lookup
// of candidate ids.
struct RunTally {
  static constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
  struct Slot {
    uint64_t key = 0;  // 0: empty
    uint32_t number = 0;
  };
  std::vector<uint64_t> keys;      // by number
  std::vector<uint64_t> seen;      // by number: weighted occurrences
  std::vector<uint32_t> numberAt;  // by position and length, as Candidates::runAt
  std::vector<Slot> slots = std::vector<Slot>(size_t{1} << 16);

  explicit RunTally(const LineSet& set) : numberAt(set.bytes.size() * kRunLengths, kNone) {
    for (uint32_t line = 0; line < set.Count(); ++line) {
      ForEachRun(set, line, [&](uint32_t at, unsigned length) {
        const uint32_t number = NumberOf(RunKey(&set.bytes[at], length));
        seen[number] += set.weight[line];
        numberAt[size_t{at} * kRunLengths + (length - kShortestRun)] = number;
      });
    }
  }

  Slot& Find(uint64_t key) {
    const size_t mask = slots.size() - 1;
    size_t at = static_cast<size_t>((key * 0x9E3779B97F4A7C15u) >> 32) & mask;
    while (slots[at].key != 0 && slots[at].key != key) at = (at + 1) & mask;
    return slots[at];
  }

  uint32_t NumberOf(uint64_t key) {
    Slot& slot = Find(key);
    if (slot.key != 0) return slot.number;
    slot = {key, static_cast<uint32_t>(keys.size())};
    keys.push_back(key);
    seen.push_back(0);
    if (2 * keys.size() > slots.size()) Grow();
    return static_cast<uint32_t>(keys.size() - 1);
  }

  void Grow() {
    const std::vector<Slot> old = std::exchange(slots, std::vector<Slot>(2 * slots.size()));
    for (const Slot& slot : old) {
      if (slot.key != 0) Find(slot.key) = slot;
    }
  }
};

Candidates PickCandidates(const LineSet& set, unsigned wanted) {
  const RunTally tally(set);
  std::vector<std::pair<int64_t, uint32_t>> ranked;  // (bound, number)
  for (uint32_t number = 0; number < tally.keys.size(); ++number) {
    const uint64_t key = tally.keys[number];
    ranked.emplace_back(static_cast<int64_t>(tally.seen[number] * (RunLength(key) - 1)), number);
  }
  // The largest bounds first, equal bounds in the order of their keys.
  const auto before = [&](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : tally.keys[a.second] < tally.keys[b.second];
  };
  const size_t kept = std::min<size_t>({ranked.size(), wanted, kMostCandidates});
  std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(kept),
                    ranked.end(), before);
  ranked.resize(kept);

  Candidates candidates;
  std::vector<uint16_t> idOf(tally.keys.size(), kNoRun);  // by number
  for (const auto& [bound, number] : ranked) {
    idOf[number] = static_cast<uint16_t>(candidates.keys.size());
    candidates.keys.push_back(tally.keys[number]);
    candidates.text.push_back(RunText(tally.keys[number]));
    candidates.bound.push_back(bound);
  }
  candidates.runAt.resize(tally.numberAt.size());
  for (size_t k = 0; k < tally.numberAt.size(); ++k) {
    const uint32_t number = tally.numberAt[k];
    candidates.runAt[k] = number == RunTally::kNone ? kNoRun : idOf[number];
  }
  std::vector<std::vector<uint32_t>> linesOf(candidates.Count());
  std::vector<std::vector<RunSpan>> spansOf(candidates.Count());
  for (uint32_t line = 0; line < set.Count(); ++line) {
    const size_t begin = size_t{set.start[line]} * kRunLengths;
    const size_t end = size_t{set.start[line + 1]} * kRunLengths;
    for (size_t k = begin; k < end; ++k) {
      const uint16_t id = candidates.runAt[k];
      if (id == kNoRun) continue;
      const auto offset = static_cast<uint32_t>((k - begin) / kRunLengths);
      std::vector<uint32_t>& lines = linesOf[id];
      if (lines.empty() || lines.back() != line) {
        lines.push_back(line);
        spansOf[id].push_back({offset, offset});
      }
      spansOf[id].back().to = offset + 1;
    }
  }
  candidates.linesStart.push_back(0);
  for (size_t id = 0; id < linesOf.size(); ++id) {
    candidates.lines.insert(candidates.lines.end(), linesOf[id].begin(), linesOf[id].end());
    candidates.spans.insert(candidates.spans.end(), spansOf[id].begin(), spansOf[id].end());
    candidates.linesStart.push_back(static_cast<uint32_t>(candidates.lines.size()));
  }
  return candidates;
}

// The optimal parse of a line, one byte at a time: `here` is the fewest
// pieces (literals and codes, one byte each) that spell the bytes so far;
// `ahead1` to `ahead4` the fewest found so far for one to four bytes more,
// which later pieces may still lower. Kept in registers, the costs pass from
// one byte to the next without a trip through memory.
struct Parse {
  static constexpr uint32_t kUnreached = std::numeric_limits<uint32_t>::max();
  uint32_t here = 0, ahead1 = kUnreached, ahead2 = kUnreached, ahead3 = kUnreached,
           ahead4 = kUnreached;

  // Takes in the byte whose runs of 2 to 5 characters have the ids `runs`.
  void Step(const uint16_t* runs, const uint8_t* member) {
    static_assert(kMaxFragmentLength == kShortestRun + 3, "one pending cost for each length");
    const uint32_t next = here + 1;
    // `next` when the run is an entry, else unreached: no branch to mispredict.
    const auto reach = [&](unsigned k) { return next | (uint32_t{member[runs[k]]} - 1u); };
    here = std::min(ahead1, next);
    ahead1 = std::min(ahead2, reach(0));
    ahead2 = std::min(ahead3, reach(1));
    ahead3 = std::min(ahead4, reach(2));
    ahead4 = reach(3);
  }
};

// Works out the stored length of lines under one view of the table. Trying a
// change flips a flag or two in the view's own copy, so that measures can run
// side by side, one view for each member of the crew.
struct LineParser {
  const LineSet* set = nullptr;
  const Candidates* candidates = nullptr;
  // By candidate id, with room for kNoRun, which is never in the table.
  std::vector<uint8_t> inTable = std::vector<uint8_t>(size_t{kNoRun} + 1, 0);
  // Bytes of the lines measured. A measure counts its whole line however
  // little of it the parse has to go through, so that the work allowed
  // buys the same measures whatever the parse skips.
  uint64_t encoded = 0;
  unsigned long batch = 0;  // the batch inTable was copied for
  // Trying a run: the cost of its lines with it as an extra entry, by line,
  // which lines hold it, and where in them it starts.
  std::vector<uint32_t> costWith;
  std::vector<uint8_t> holds;
  std::vector<RunSpan> spanWith;

  const uint16_t* RunsOf(uint32_t line) const {
    return candidates->runAt.data() + size_t{set->start[line]} * kRunLengths;
  }

  // The stored length of a line under the table as inTable has it now, with
  // the stored length of each of its beginnings in prefix[0] to
  // prefix[length].
  uint32_t Cost(uint32_t line, uint32_t* prefix) {
    const uint32_t length = set->Length(line);
    const uint16_t* runs = RunsOf(line);
    Parse parse;
    prefix[0] = 0;
    for (uint32_t i = 0; i < length; ++i, runs += kRunLengths) {
      parse.Step(runs, inTable.data());
      prefix[i + 1] = parse.here;
    }
    encoded += length;
    return parse.here;
  }

  // The same, where inTable differs from the table that gave `prefix` only
  // in runs that start within `span`. Before the span nothing differs, so
  // the parse starts there; past it, once five beginnings in a row are
  // stored in the same number of bytes more (or fewer) than before, every
  // longer one is too, since no piece spans more than five bytes, and the
  // parse stops.
  uint32_t CostAround(uint32_t line, RunSpan span, const uint32_t* prefix) {
    const uint32_t length = set->Length(line);
    const uint16_t* const runs = RunsOf(line);
    const uint8_t* const member = inTable.data();
    encoded += length;
    // The pieces that start in the four bytes before the span and end past
    // its start are the same as under the table: parse those bytes again,
    // each time with the line's own cost so far.
    uint32_t i = span.from - std::min(span.from, kMaxFragmentLength - 1);
    Parse parse;
    parse.here = prefix[i];
    for (; i < span.from; ++i) {
      parse.Step(runs + size_t{i} * kRunLengths, member);
      parse.here = prefix[i + 1];
    }
    for (; i + 1 < span.to; ++i) parse.Step(runs + size_t{i} * kRunLengths, member);
    int64_t shift = 0;
    unsigned alike = 0;  // beginnings in a row, from the span's end, with that shift
    for (; i < length; ++i) {
      parse.Step(runs + size_t{i} * kRunLengths, member);
      const int64_t now = int64_t{parse.here} - prefix[i + 1];
      alike = now == shift ? alike + 1 : 1;
      shift = now;
      if (alike == kMaxFragmentLength) return static_cast<uint32_t>(prefix[length] + shift);
    }
    return parse.here;
  }
};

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
  LineParser parser;               // its inTable is the table
  std::vector<uint16_t> table;     // the ids of the entries
  std::vector<uint32_t> lineCost;  // stored length of each line under the table
  // Line by line, the stored length of each of its beginnings under the
  // table, from the empty one to the whole line (Prefix).
  std::vector<uint32_t> prefixCost;
  std::vector<uint32_t> changedAt;  // by line: the change that last touched it
  uint32_t changes = 0;             // changes made so far
  int64_t total = 0;                // weighted sum of lineCost
  uint64_t encodedElsewhere = 0;    // bytes the crew's views ran through Cost
  WorkCrew* crew = nullptr;         // runs batches of measures
  std::vector<LineParser> views;    // one for each member of the crew
  unsigned long batches = 0;        // batches run so far

  Training(const LineSet& s, const Candidates& c, WorkCrew& workers)
      : set(s),
        candidates(c),
        lineCost(s.Count()),
        prefixCost(s.bytes.size() + s.Count()),
        changedAt(s.Count(), 0) {
    parser.set = &s;
    parser.candidates = &c;
    for (uint32_t line = 0; line < set.Count(); ++line) {
      lineCost[line] = set.Length(line);
      total += int64_t{set.Length(line)} * set.weight[line];
      uint32_t* const prefix = Prefix(line);
      for (uint32_t k = 0; k <= set.Length(line); ++k) prefix[k] = k;
    }
    UseCrew(workers);
  }

  void UseCrew(WorkCrew& workers) {
    crew = &workers;
    LineParser view;
    view.set = &set;
    view.candidates = &candidates;
    views.assign(workers.Members(), view);
  }

  uint64_t Encoded() const { return parser.encoded + encodedElsewhere; }
  uint32_t* Prefix(uint32_t line) { return prefixCost.data() + set.start[line] + line; }
  const uint32_t* Prefix(uint32_t line) const { return prefixCost.data() + set.start[line] + line; }

  // The stored length of `line` measured in `view`, which differs from the
  // table only in runs that start within `span`.
  uint32_t CostIn(LineParser& view, uint32_t line, RunSpan span) const {
    return view.CostAround(line, span, Prefix(line));
  }

  // Calls measure(index, view) for every index below count, side by side,
  // each view a copy of the table as it stands.
  void MeasureEach(size_t count, const std::function<void(size_t, LineParser&)>& measure) {
    ++batches;
    crew->Run(count, [&](size_t index, unsigned member) {
      LineParser& view = views[member];
      if (view.batch != batches) {
        view.inTable = parser.inTable;
        view.batch = batches;
      }
      measure(index, view);
    });
    for (LineParser& view : views) {
      encodedElsewhere += view.encoded;
      view.encoded = 0;
    }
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
    parser.inTable[in] = in != kNoRun;
    parser.inTable[out] = 0;
    if (out != kNoRun) std::erase(table, out);
    if (in != kNoRun) table.push_back(in);
    for (uint16_t id : {in, out}) {
      if (id == kNoRun) continue;
      for (uint32_t line : candidates.LinesOf(id)) {
        if (changedAt[line] == changes) continue;
        changedAt[line] = changes;
        const uint32_t cost = parser.Cost(line, Prefix(line));
        total += (int64_t{cost} - lineCost[line]) * set.weight[line];
        lineCost[line] = cost;
      }
    }
  }
};

// What a run would save as one more entry, kept between rounds, line by
// line, so that measuring it again parses only the lines changed since.
struct GainMeasure {
  std::vector<uint32_t> costs;  // each line of the run's, with it as an extra entry
  int64_t gain = 0;
  uint32_t measuredAt = 0;
  bool taken = false;
};

// What run `id` would save as one more entry, measured in `view`.
int64_t MeasureGain(const Training& t, LineParser& view, uint16_t id) {
  view.inTable[id] = 1;
  int64_t gain = 0;
  const std::span<const uint32_t> lines = t.candidates.LinesOf(id);
  const std::span<const RunSpan> spans = t.candidates.SpansOf(id);
  for (size_t j = 0; j < lines.size(); ++j) {
    const uint32_t line = lines[j];
    gain += (int64_t{t.lineCost[line]} - t.CostIn(view, line, spans[j])) * t.set.weight[line];
  }
  view.inTable[id] = 0;
  return gain;
}

// Greedy filling: repeatedly add the run that saves the most given the
// entries already chosen. Savings are re-measured lazily: a run's last
// measure (at first its bound) is an estimate of what it saves now, and it is
// added only once a measure against the table as it stands (one taken since
// the last change to its lines) still beats every other run's estimate. The
// estimates out of date at the top are measured side by side, kGreedyBatch
// at a time. Runs marked in `barred` are passed over.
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
    if (!t.parser.inTable[id] && !barred[id]) {
      queue.push({t.candidates.bound[id], id, UINT32_MAX});
    }
  }
  // A measure stays exact while none of the run's lines has changed.
  const auto current = [&](const Estimate& e) {
    return e.measuredAt != UINT32_MAX && t.Unchanged(t.candidates.LinesOf(e.id), e.measuredAt);
  };
  std::vector<Estimate> stale;
  while (t.table.size() < kFragmentCount && !queue.empty()) {
    if (current(queue.top())) {
      const Estimate top = queue.top();
      queue.pop();
      t.Change(top.id, kNoRun);
      if (top.saving <= 0) break;
      continue;
    }
    stale.clear();
    while (stale.size() < kGreedyBatch && !queue.empty() && !current(queue.top())) {
      stale.push_back(queue.top());
      queue.pop();
    }
    t.MeasureEach(stale.size(), [&](size_t k, LineParser& view) {
      stale[k].saving = MeasureGain(t, view, stale[k].id);
    });
    for (Estimate& estimate : stale) {
      estimate.measuredAt = t.changes;
      queue.push(estimate);
    }
  }
  // No run saves anything on its own any more (a small text): the codes
  // left take the other runs as they come, which costs nothing and may
  // save together what none saves alone.
  while (t.table.size() < kFragmentCount && !queue.empty()) {
    if (!t.parser.inTable[queue.top().id]) t.Change(queue.top().id, kNoRun);
    queue.pop();
  }
}

// True when the two runs share characters in a way that makes their savings
// depend on each other: one holds the other, or one's end is the other's start.
bool Entangled(uint64_t a, uint64_t b) {
  const unsigned lengthA = RunLength(a), lengthB = RunLength(b);
  // The `length` characters of packed run `key` from the `at`-th on.
  const auto part = [](uint64_t key, unsigned at, unsigned length) {
    return (key >> (8 * at)) & ((uint64_t{1} << (8 * length)) - 1);
  };
  const auto holds = [&](uint64_t x, unsigned lengthX, uint64_t y, unsigned lengthY) {
    for (unsigned at = 0; at + lengthY <= lengthX; ++at) {
      if (part(x, at, lengthY) == part(y, 0, lengthY)) return true;
    }
    return false;
  };
  const auto overlaps = [&](uint64_t x, unsigned lengthX, uint64_t y, unsigned lengthY) {
    for (unsigned k = std::min(lengthX, lengthY) - 1; k >= 2; --k) {
      if (part(x, lengthX - k, k) == part(y, 0, k)) return true;
    }
    return false;
  };
  return holds(a, lengthA, b, lengthB) || holds(b, lengthB, a, lengthA) ||
         overlaps(a, lengthA, b, lengthB) || overlaps(b, lengthB, a, lengthA);
}

// What the table would lose without each entry, line by line, so that an
// exchange needs measuring only on the lines that hold both runs.
// Measured again, only the lines changed since are parsed.
struct RemovalMeasure {
  std::vector<uint32_t> costs;  // each line of the entry's, without it
  int64_t loss = 0;             // growth of the stored total without it
  uint32_t measuredAt = 0;
  bool taken = false;
};

// Brings the line costs of a measure of run `id` up to date, with the run's
// flag set to `member` in `view`, and returns the weighted growth of the
// stored total they make. Only the lines changed since the measure was taken
// are parsed again: a line's cost depends on nothing but the runs in it.
template <typename Measure>
int64_t UpdateCosts(const Training& t, LineParser& view, uint16_t id, uint8_t member, Measure& m) {
  const std::span<const uint32_t> lines = t.candidates.LinesOf(id);
  const std::span<const RunSpan> spans = t.candidates.SpansOf(id);
  const bool whole = !m.taken;
  if (whole) m.costs.assign(lines.size(), 0);
  const uint8_t was = view.inTable[id];
  view.inTable[id] = member;
  int64_t growth = 0;
  for (size_t j = 0; j < lines.size(); ++j) {
    if (whole || t.changedAt[lines[j]] > m.measuredAt)
      m.costs[j] = t.CostIn(view, lines[j], spans[j]);
    growth += (int64_t{m.costs[j]} - t.lineCost[lines[j]]) * t.set.weight[lines[j]];
  }
  view.inTable[id] = was;
  m.measuredAt = t.changes;
  m.taken = true;
  return growth;
}

void MeasureRemoval(const Training& t, LineParser& view, uint16_t id, RemovalMeasure& m) {
  m.loss = UpdateCosts(t, view, id, 0, m);
}

void UpdateGain(const Training& t, LineParser& view, uint16_t id, GainMeasure& m) {
  m.gain = -UpdateCosts(t, view, id, 1, m);
}

struct ExchangeSearch {
  Training& t;
  std::vector<GainMeasure> gains;        // by candidate id
  std::vector<RemovalMeasure> removals;  // by candidate id, for entries

  explicit ExchangeSearch(Training& training)
      : t(training), gains(training.candidates.Count()), removals(training.candidates.Count()) {}

  // The same search, with its measures, on a copy of its training.
  ExchangeSearch(Training& copy, const ExchangeSearch& from)
      : t(copy), gains(from.gains), removals(from.removals) {}

  const RemovalMeasure& Removal(uint16_t id) {
    if (!Current(id)) MeasureRemoval(t, t.parser, id, removals[id]);
    return removals[id];
  }

  bool GainCurrent(uint16_t id) const {
    const GainMeasure& m = gains[id];
    return m.taken && t.Unchanged(t.candidates.LinesOf(id), m.measuredAt);
  }

  int64_t Gain(uint16_t id) {
    if (!GainCurrent(id)) UpdateGain(t, t.parser, id, gains[id]);
    return gains[id].gain;
  }

  // Brings the gains of `ids` up to date, side by side.
  void MeasureGains(const std::vector<uint16_t>& ids) {
    t.MeasureEach(ids.size(),
                  [&](size_t k, LineParser& view) { UpdateGain(t, view, ids[k], gains[ids[k]]); });
  }

  // Brings the removal measures of `ids` up to date, side by side.
  void MeasureRemovals(const std::vector<uint16_t>& ids) {
    t.MeasureEach(ids.size(), [&](size_t k, LineParser& view) {
      MeasureRemoval(t, view, ids[k], removals[ids[k]]);
    });
  }

  // The outside runs that would save the most as an extra entry, strongest
  // first. Runs come in the order of their bounds, and none is measured once
  // no bound left can beat the weakest kept; the runs are taken
  // kOutsideBatch at a time, and those of a batch out of date measured side
  // by side.
  std::vector<uint16_t> StrongestOutside(unsigned count) {
    using Measured = std::pair<int64_t, uint16_t>;
    std::vector<Measured> kept;  // a heap with the weakest in front
    const auto stronger = [](const Measured& a, const Measured& b) {
      return a.first != b.first ? a.first > b.first : a.second < b.second;
    };
    const auto beyondReach = [&](size_t id) {
      return kept.size() == count && t.candidates.bound[id] <= kept.front().first;
    };
    const size_t candidateCount = t.candidates.Count();
    std::vector<uint16_t> stale;
    // Ids run from the largest bound to the smallest.
    for (size_t begin = 0; begin < candidateCount && !beyondReach(begin);) {
      const size_t end = std::min(candidateCount, begin + kOutsideBatch);
      stale.clear();
      for (size_t id = begin; id < end && !beyondReach(id); ++id) {
        const auto run = static_cast<uint16_t>(id);
        if (!t.parser.inTable[run] && !GainCurrent(run)) stale.push_back(run);
      }
      MeasureGains(stale);
      for (size_t id = begin; id < end && !beyondReach(id); ++id) {
        const auto run = static_cast<uint16_t>(id);
        if (t.parser.inTable[run]) continue;
        const Measured measured{Gain(run), run};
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
      begin = end;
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
    std::vector<uint16_t> entries, stale;
    for (uint16_t id : t.table) {
      if (!removals[id].taken) stale.push_back(id);
    }
    MeasureRemovals(stale);
    while (true) {
      entries = t.table;
      std::partial_sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(kept),
                        entries.end(), cheaper);
      entries.resize(kept);
      stale.clear();
      for (uint16_t id : entries) {
        if (!Current(id)) stale.push_back(id);
      }
      if (stale.empty()) return entries;
      MeasureRemovals(stale);
    }
  }

  // The entries run `in` is tried in place of: those it is entangled with,
  // then those of `cheapest` that lose less than it saves.
  std::vector<uint16_t> PartnersOf(uint16_t in, const std::vector<uint16_t>& cheapest) const {
    std::vector<uint16_t> partners;
    for (uint16_t entry : t.table) {
      if (Entangled(t.candidates.keys[in], t.candidates.keys[entry])) partners.push_back(entry);
    }
    for (uint16_t entry : cheapest) {
      if (removals[entry].loss < gains[in].gain &&
          std::find(partners.begin(), partners.end(), entry) == partners.end()) {
        partners.push_back(entry);
      }
    }
    return partners;
  }

  // Growth of the stored total if entry `out` made way for `in` (the lines
  // of `in` measured with it as an extra entry in the view's costWith): what
  // `in` saves and `out` loses on their own, corrected on the lines that
  // hold both.
  int64_t ExchangeChange(LineParser& view, uint16_t in, uint16_t out) const {
    const RemovalMeasure& removal = removals[out];
    int64_t change = removal.loss - gains[in].gain;
    const std::span<const uint32_t> lines = t.candidates.LinesOf(out);
    const std::span<const RunSpan> spans = t.candidates.SpansOf(out);
    view.inTable[in] = 1;
    view.inTable[out] = 0;
    for (size_t j = 0; j < lines.size(); ++j) {
      const uint32_t line = lines[j];
      if (!view.holds[line]) continue;
      const int64_t both = t.CostIn(view, line, Union(spans[j], view.spanWith[line]));
      change +=
          (both - view.costWith[line] - removal.costs[j] + t.lineCost[line]) * t.set.weight[line];
    }
    view.inTable[in] = 0;
    view.inTable[out] = 1;
    return change;
  }

  // The best exchange of `in` for one of its partners, tried in `view`,
  // whose gain and removal measures must be current: the entry to take out
  // (kNoRun when no exchange lowers the total).
  uint16_t Try(LineParser& view, uint16_t in, const std::vector<uint16_t>& partners) const {
    view.costWith.resize(t.set.Count());
    view.holds.resize(t.set.Count());
    view.spanWith.resize(t.set.Count());
    view.inTable[in] = 1;
    const std::span<const uint32_t> lines = t.candidates.LinesOf(in);
    const std::span<const RunSpan> spans = t.candidates.SpansOf(in);
    for (size_t j = 0; j < lines.size(); ++j) {
      view.costWith[lines[j]] = t.CostIn(view, lines[j], spans[j]);
      view.holds[lines[j]] = 1;
      view.spanWith[lines[j]] = spans[j];
    }
    view.inTable[in] = 0;
    int64_t best = 0;
    uint16_t bestOut = kNoRun;
    for (uint16_t out : partners) {
      const int64_t change = ExchangeChange(view, in, out);
      if (change < best || (change == best && bestOut != kNoRun && out < bestOut)) {
        best = change;
        bestOut = out;
      }
    }
    for (uint32_t line : t.candidates.LinesOf(in)) view.holds[line] = 0;
    return bestOut;
  }

  // One round: the strongest outside runs in turn, each tried in place of
  // the entries it is entangled with and of the entries the table misses
  // least; the best exchange is made when it lowers the stored total.
  // The runs are tried kTrialBatch at a time, side by side, against the
  // table as it stands; the first that makes an exchange ends the batch, and
  // the runs after it are tried again against the changed table, so the
  // exchanges made are those of trying the runs one by one.
  // Returns the number of exchanges made.
  unsigned Round(uint64_t workLimit) {
    unsigned made = 0;
    const std::vector<uint16_t> ins = StrongestOutside(kTriedPerRound);
    std::vector<uint16_t> batch, stale, removalsStale;
    std::vector<std::vector<uint16_t>> partners;
    std::vector<uint16_t> outs;
    for (size_t next = 0; next < ins.size() && t.Encoded() < workLimit;) {
      batch.clear();
      size_t end = next;
      for (; end < ins.size() && batch.size() < kTrialBatch; ++end) {
        if (!t.parser.inTable[ins[end]]) batch.push_back(ins[end]);
      }
      if (batch.empty()) break;
      const std::vector<uint16_t> cheapest = Cheapest(kCheapestPartners);
      stale.clear();
      for (uint16_t in : batch) {
        if (!GainCurrent(in)) stale.push_back(in);
      }
      MeasureGains(stale);
      partners.clear();
      removalsStale.clear();
      for (uint16_t in : batch) {
        partners.push_back(PartnersOf(in, cheapest));
        for (uint16_t out : partners.back()) {
          if (!Current(out) &&
              std::find(removalsStale.begin(), removalsStale.end(), out) == removalsStale.end()) {
            removalsStale.push_back(out);
          }
        }
      }
      MeasureRemovals(removalsStale);
      outs.assign(batch.size(), kNoRun);
      t.MeasureEach(batch.size(), [&](size_t k, LineParser& view) {
        outs[k] = Try(view, batch[k], partners[k]);
      });
      const auto exchanged =
          std::find_if(outs.begin(), outs.end(), [](uint16_t out) { return out != kNoRun; });
      if (exchanged == outs.end()) {
        next = end;
        continue;
      }
      const uint16_t in = batch[static_cast<size_t>(exchanged - outs.begin())];
      t.Change(in, *exchanged);
      ++made;
      next = static_cast<size_t>(std::find(ins.begin(), ins.end(), in) - ins.begin()) + 1;
    }
    return made;
  }
};

void Report(const FragmentTrainingOptions& options, const std::string& stage, const Training& t) {
  if (options.progress) options.progress(stage, static_cast<uint64_t>(t.total));
}

// When a search stops: once its work is spent, or, when the options say
// so, once a step buys less than one line of stored text.
struct Stopping {
  uint64_t workLimit = 0;
  int64_t leastWorthwhile = 1;  // bytes a step must save to go on
};

// Exchange rounds until one makes no exchange, saves too little or the work
// is spent. Told of each round when `options` is given.
void SearchLocally(ExchangeSearch& search, const Stopping& stopping, const std::string& label,
                   const FragmentTrainingOptions* options) {
  for (unsigned round = 1; search.t.Encoded() < stopping.workLimit; ++round) {
    const int64_t before = search.t.total;
    const unsigned made = search.Round(stopping.workLimit);
    if (options != nullptr) {
      Report(*options,
             label + "round " + std::to_string(round) + ", " + std::to_string(made) + " exchanges",
             search.t);
    }
    if (made == 0 || before - search.t.total < stopping.leastWorthwhile) break;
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

// One restart, on a thread of its own where training has several: a copy of
// the best training so far, perturbed with its own seed and searched again,
// with a crew of its own.
struct Restart {
  WorkCrew crew;
  Training training;
  ExchangeSearch search;

  Restart(const Training& best, const ExchangeSearch& bestSearch, unsigned crewSize)
      : crew(crewSize), training(best), search(training, bestSearch) {
    training.UseCrew(crew);
  }

  std::exception_ptr failure;  // what stopped it, thrown again once all are joined

  void Run(uint64_t seed, Stopping stopping) {
    try {
      std::mt19937_64 random(seed);
      Perturb(training, random);
      SearchLocally(search, stopping, "", nullptr);
    } catch (...) {
      failure = std::current_exception();
    }
  }
};

// Joins the threads still running when it goes.
struct JoinedAtTheEnd {
  std::vector<std::thread>& threads;
  void JoinAll() const {
    for (std::thread& thread : threads) {
      if (thread.joinable()) thread.join();
    }
  }
  ~JoinedAtTheEnd() { JoinAll(); }
};

// Runs `run` on a new thread of `threads` where training has several cores;
// false when it should run on the calling thread instead, which gives the
// same result (also where the system has no thread to give).
template <typename Run>
bool StartThread(std::vector<std::thread>& threads, const Run& run, bool wanted) {
  if (!wanted) return false;
  try {
    threads.emplace_back(run);
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

// The average stored line of the training text under the table: what one
// more line of a book costs.
int64_t OneLine(const Training& t) {
  int64_t lines = 0;
  for (uint32_t weight : t.set.weight) lines += weight;
  return std::max<int64_t>(1, t.total / std::max<int64_t>(1, lines));
}

}  // namespace

FragmentTraining TrainFragments(std::span<const TrainingLine> lines,
                                const FragmentTrainingOptions& options) {
  const LineSet set = CollectLines(lines, options.textLimit);
  const Candidates candidates = PickCandidates(set, options.candidateCount);
  const auto textThreads =
      static_cast<unsigned>(std::min<size_t>(kMostThreads, set.bytes.size() / kBytesPerThread + 1));
  WorkCrew crew(options.threads != 0 ? options.threads : CoresUpTo(textThreads));
  auto best = std::make_unique<Training>(set, candidates, crew);
  Report(options, "no fragments", *best);
  FillGreedily(*best, std::vector<uint8_t>(candidates.Count(), 0));
  Report(options, "greedy start", *best);
  auto bestSearch = std::make_unique<ExchangeSearch>(*best);
  Stopping stopping;
  stopping.workLimit = best->Encoded() + options.workPerByte * set.bytes.size();
  if (options.stopBelowOneLine) stopping.leastWorthwhile = OneLine(*best);
  SearchLocally(*bestSearch, stopping, "", &options);

  // Rounds of restarts from perturbed copies of the best table, side by
  // side, each with the seed of its place; the best of a round, the first of
  // equals, is the start of the next, while work is left and a round helps.
  unsigned fruitless = 0;
  for (unsigned round = 0;
       best->Encoded() < stopping.workLimit && fruitless * kRestartsPerRound < kFruitlessRestarts;
       ++round) {
    Stopping each = stopping;
    each.workLimit = best->Encoded() + (stopping.workLimit - best->Encoded()) / kRestartsPerRound;
    std::vector<std::unique_ptr<Restart>> restarts;
    std::vector<std::thread> threads;
    // Every restart started is joined, also when a later one cannot start.
    const JoinedAtTheEnd joined{threads};
    for (unsigned k = 0; k < kRestartsPerRound; ++k) {
      restarts.push_back(
          std::make_unique<Restart>(*best, *bestSearch, crew.Members() / kRestartsPerRound));
      const auto run = [&, k] {
        restarts[k]->Run(kRestartSeed + round * kRestartsPerRound + k, each);
      };
      if (!StartThread(threads, run, crew.Members() > 1)) run();
    }
    joined.JoinAll();
    for (const auto& restart : restarts) {
      if (restart->failure) std::rethrow_exception(restart->failure);
    }
    uint64_t encoded = 0;
    unsigned winner = kRestartsPerRound;
    for (unsigned k = 0; k < kRestartsPerRound; ++k) {
      const Training& tried = restarts[k]->training;
      encoded += tried.Encoded() - best->Encoded();
      if (tried.total < best->total &&
          (winner == kRestartsPerRound || tried.total < restarts[winner]->training.total)) {
        winner = k;
      }
    }
    const int64_t saved =
        winner == kRestartsPerRound ? 0 : best->total - restarts[winner]->training.total;
    const uint64_t spent = best->Encoded() + encoded;
    if (winner != kRestartsPerRound) {
      Restart& won = *restarts[winner];
      best = std::make_unique<Training>(won.training);
      best->UseCrew(crew);
      bestSearch = std::make_unique<ExchangeSearch>(*best, won.search);
    }
    best->encodedElsewhere += spent - best->Encoded();
    Report(options, "restarts " + std::to_string(round + 1), *best);
    if (saved < stopping.leastWorthwhile) ++fruitless;
    if (saved < stopping.leastWorthwhile && options.stopBelowOneLine) break;
    if (saved >= stopping.leastWorthwhile) fruitless = 0;
  }
  Report(options, "best", *best);

  FragmentTraining result;
  for (uint16_t id : best->table) {
    result.fragments.push_back({candidates.text[id], bestSearch->Removal(id).loss});
  }
  std::sort(result.fragments.begin(), result.fragments.end(), [](const auto& a, const auto& b) {
    return a.saving != b.saving ? a.saving > b.saving : a.text < b.text;
  });
  result.storedBytes = static_cast<uint64_t>(best->total);
  result.encodedBytes = best->Encoded();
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
