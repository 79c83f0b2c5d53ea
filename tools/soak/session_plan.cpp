// Sessions are made of bursts: a run of random keys, sometimes a paste into
// the find prompt or a sequence cut off part way, followed by a short pause,
// often a wait until the reader has read the burst, and now and then a
// resize. A lone Esc and a cut-off sequence are always followed by a pause
// and an N, so that random keys rarely answer the quit question.
#include "tools/soak/session_plan.h"

#include <cstdio>
#include <sstream>

#include "console/size_notice.h"
#include "tools/soak/key_streams.h"

namespace {

// The reader's smallest terminal, in the plan's numbers.
constexpr int kLeastRows = static_cast<int>(kLeastTerminalRows);
constexpr int kLeastColumns = static_cast<int>(kLeastTerminalColumns);

template <typename T>
T Uniform(SoakRandom& random, T low, T high) {
  return std::uniform_int_distribution<T>(low, high)(random);
}

bool Chance(SoakRandom& random, double p) {
  return std::bernoulli_distribution(p)(random);
}

// Longer than the decoder waits for the rest of a sequence.
constexpr int kLoneKeyPauseMs = 120;

SessionStep Step(SessionStep::Kind kind) {
  SessionStep step;
  step.kind = kind;
  return step;
}
SessionStep Keys(std::string bytes) {
  SessionStep step = Step(SessionStep::kKeys);
  step.bytes = std::move(bytes);
  return step;
}
SessionStep Wait(int milliseconds) {
  SessionStep step = Step(SessionStep::kWait);
  step.milliseconds = milliseconds;
  return step;
}
SessionStep Drain() {
  return Step(SessionStep::kDrain);
}
SessionStep Resize(int rows, int columns) {
  SessionStep step = Step(SessionStep::kResize);
  step.rows = rows;
  step.columns = columns;
  return step;
}

void AddLoneEsc(SoakRandom& random, std::vector<SessionStep>& steps) {
  steps.push_back(Keys("\x1b"));
  steps.push_back(Wait(kLoneKeyPauseMs + Uniform(random, 0, 80)));
  steps.push_back(Keys("n"));
}

// A paste as the find prompt receives it: F, the text, and Enter or not.
void AddPaste(SoakRandom& random, std::vector<SessionStep>& steps) {
  std::string bytes = Chance(random, 0.7) ? "f" : "";
  bytes += RandomPaste(random, Uniform<size_t>(random, 20, Chance(random, 0.2) ? 4000 : 400));
  if (Chance(random, 0.6)) bytes += "\r";
  steps.push_back(Keys(bytes));
}

void AddBurst(SoakRandom& random, std::vector<SessionStep>& steps) {
  std::string bytes;
  int keys = Uniform(random, 1, 60);
  for (int k = 0; k < keys; ++k) bytes += RandomKey(random);
  steps.push_back(Keys(bytes));
}

// Either the rest never comes (the decoder's wait ends it) or other keys
// follow straight away. Both make the cut sequence's Esc a key of its own,
// which opens the quit question on the page: harmless letters, then N after
// a pause, close it again.
void AddCutOff(SoakRandom& random, std::vector<SessionStep>& steps) {
  std::string bytes = CutOffSequence(random);
  if (Chance(random, 0.5)) bytes += HarmlessLetters(random, Uniform(random, 1, 4));
  steps.push_back(Keys(bytes));
  steps.push_back(Wait(kLoneKeyPauseMs));
  steps.push_back(Keys("n"));
}

void AddResize(SoakRandom& random, std::vector<SessionStep>& steps) {
  int rows = Uniform(random, 4, 70);
  steps.push_back(Resize(rows, Uniform(random, 40, 220)));
}

void AddSize(SoakRandom& random, SessionPlan& plan) {
  if (plan.ending == SessionEnding::kTooSmall) {
    bool fewRows = Chance(random, 0.5);
    plan.rows = fewRows ? Uniform(random, 1, kLeastRows - 1) : Uniform(random, kLeastRows, 60);
    plan.columns = fewRows ? Uniform(random, 20, 200) : Uniform(random, 20, kLeastColumns - 1);
    return;
  }
  plan.rows = Uniform(random, kLeastRows, 60);
  plan.columns = Uniform(random, kLeastColumns, 200);
}

std::string Escaped(const std::string& bytes) {
  std::string out;
  for (char c : bytes) {
    if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else if (c >= 0x20 && c < 0x7F) {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
      out += hex;
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Unescaped(const std::string& text, std::string& bytes) {
  bytes.clear();
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\\') {
      bytes += text[at];
      continue;
    }
    if (at + 1 >= text.size()) return false;
    char next = text[++at];
    if (next != 'x') {
      bytes += next;
      continue;
    }
    if (at + 2 >= text.size()) return false;
    int high = HexValue(text[at + 1]), low = HexValue(text[at + 2]);
    if (high < 0 || low < 0) return false;
    bytes += static_cast<char>(high * 16 + low);
    at += 2;
  }
  return true;
}

bool EndingFromName(const std::string& name, SessionEnding& ending) {
  for (SessionEnding e :
       {SessionEnding::kQuitKeys, SessionEnding::kBreak, SessionEnding::kTooSmall})
    if (name == EndingName(e)) {
      ending = e;
      return true;
    }
  return false;
}

}  // namespace

const char* EndingName(SessionEnding ending) {
  switch (ending) {
    case SessionEnding::kQuitKeys:
      return "quit-keys";
    case SessionEnding::kBreak:
      return "keyboard-break";
    case SessionEnding::kTooSmall:
      return "too-small";
  }
  return "?";
}

SessionPlan PlanSession(uint64_t seed, const std::vector<std::string>& books) {
  SoakRandom random(seed);
  SessionPlan plan;
  plan.seed = seed;
  plan.book = books[Uniform<size_t>(random, 0, books.size() - 1)];
  int ending = Uniform(random, 0, 99);
  plan.ending = ending < 6    ? SessionEnding::kTooSmall
                : ending < 14 ? SessionEnding::kBreak
                              : SessionEnding::kQuitKeys;
  AddSize(random, plan);
  if (plan.ending == SessionEnding::kTooSmall) return plan;

  // Most sessions type a few kilobytes, some up to 40.
  size_t target = Chance(random, 0.3) ? Uniform<size_t>(random, 10'000, 40'000)
                                      : Uniform<size_t>(random, 200, 10'000);
  plan.steps.push_back(Drain());
  while (BytesTyped(plan) < target) {
    int kind = Uniform(random, 0, 99);
    if (kind < 70)
      AddBurst(random, plan.steps);
    else if (kind < 80)
      AddPaste(random, plan.steps);
    else if (kind < 88)
      AddCutOff(random, plan.steps);
    else if (kind < 94)
      AddLoneEsc(random, plan.steps);
    else
      AddResize(random, plan.steps);
    if (Chance(random, 0.85)) plan.steps.push_back(Drain());
    if (Chance(random, 0.5)) plan.steps.push_back(Wait(Uniform(random, 0, 150)));
  }
  // The reader takes no keys but the break on a terminal below its least
  // size, so the ending's keys come at the size the session started with.
  plan.steps.push_back(Resize(plan.rows, plan.columns));
  plan.steps.push_back(Drain());
  return plan;
}

size_t BytesTyped(const SessionPlan& plan) {
  size_t bytes = 0;
  for (const SessionStep& step : plan.steps) bytes += step.bytes.size();
  return bytes;
}

std::string WriteSessionFile(const SessionPlan& plan) {
  std::ostringstream out;
  out << "# reader soak session; run again with: reader_soak --replay FILE\n";
  out << "seed " << plan.seed << "\nbook " << plan.book << "\nsize " << plan.rows << " "
      << plan.columns << "\nending " << EndingName(plan.ending) << "\n";
  for (const SessionStep& step : plan.steps) {
    switch (step.kind) {
      case SessionStep::kKeys:
        out << "keys \"" << Escaped(step.bytes) << "\"\n";
        break;
      case SessionStep::kWait:
        out << "wait " << step.milliseconds << "\n";
        break;
      case SessionStep::kResize:
        out << "resize " << step.rows << " " << step.columns << "\n";
        break;
      case SessionStep::kDrain:
        out << "drain\n";
        break;
    }
  }
  return out.str();
}

bool ReadSessionFile(const std::string& text, SessionPlan& plan, std::string& error) {
  plan = {};
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string word;
    words >> word;
    bool ok = true;
    if (word == "seed") {
      ok = static_cast<bool>(words >> plan.seed);
    } else if (word == "book") {
      ok = static_cast<bool>(words >> plan.book);
    } else if (word == "size") {
      ok = static_cast<bool>(words >> plan.rows >> plan.columns);
    } else if (word == "ending") {
      ok = (words >> word) && EndingFromName(word, plan.ending);
    } else if (word == "keys") {
      size_t open = line.find('"'), close = line.rfind('"');
      SessionStep step = Keys({});
      ok = open != std::string::npos && close > open &&
           Unescaped(line.substr(open + 1, close - open - 1), step.bytes);
      plan.steps.push_back(step);
    } else if (word == "wait") {
      plan.steps.push_back(Wait(0));
      ok = static_cast<bool>(words >> plan.steps.back().milliseconds);
    } else if (word == "resize") {
      SessionStep step = Resize(0, 0);
      ok = static_cast<bool>(words >> step.rows >> step.columns);
      plan.steps.push_back(step);
    } else if (word == "drain") {
      plan.steps.push_back(Drain());
    } else {
      ok = false;
    }
    if (!ok) {
      error = "line " + std::to_string(number) + ": " + line;
      return false;
    }
  }
  if (plan.book.empty()) {
    error = "no book named";
    return false;
  }
  return true;
}
