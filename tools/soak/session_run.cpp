// Time limits here only tell a stuck reader from a slow one; the one limit
// that is the check itself is the second between the quit keys and the end.
#include "tools/soak/session_run.h"

#include <dirent.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness/pty_program.h"
#include "tools/soak/process_probe.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStartMs = 20'000;
// A reader that neither reads a key nor writes to the screen this long is
// stuck. One that keeps doing either is given up to kLongestBusyMs: keys the
// reader was meant to take a while over (each failed search shows its
// message for 1.5 s) can queue up.
constexpr int kStallMs = 20'000;
constexpr int kLongestBusyMs = 300'000;
constexpr int kQuitMs = 1'000;       // the check: ended within a second
constexpr int kLateQuitMs = 30'000;  // after the evidence: slow, or hung
constexpr int kKeyGapMs = 120;       // longer than the decoder waits after Esc
constexpr int kNoInputStatus = 1, kBreakStatus = 255;

int MillisecondsSince(Clock::time_point then) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - then).count());
}

void Pass(PtyProgram& reader, int milliseconds) {
  reader.WaitUntil([](const VtermScreen&) { return false; }, milliseconds);
}

std::string ScreenText(const VtermScreen& screen) {
  std::string text;
  for (int row = 1; row <= screen.rows(); ++row) {
    std::string line = screen.RowText(row);
    line.erase(line.find_last_not_of(' ') + 1);
    text += "  |" + line + "\n";
  }
  return text;
}

std::string Evidence(PtyProgram& reader, const std::string& what) {
  std::ostringstream out;
  out << what << "\n";
  out << "unread input: " << reader.UnreadInput() << " bytes\n";
  out << DescribeProcess(reader.ProgramId());
  out << "screen:\n" << ScreenText(reader.screen());
  return out.str();
}

// Tells a busy reader from a stuck one: progress is a key read or a byte
// written to the screen.
class ProgressWatch {
 public:
  explicit ProgressWatch(PtyProgram& reader) : reader_(reader) { Note(); }
  // False once the reader has made no progress for kStallMs, or has been
  // busy for kLongestBusyMs.
  bool Going() {
    if (reader_.output().size() != output_ || reader_.UnreadInput() < unread_) Note();
    return MillisecondsSince(progress_) < kStallMs && MillisecondsSince(start_) < kLongestBusyMs;
  }
  void Typed() { Note(); }

 private:
  void Note() {
    output_ = reader_.output().size();
    unread_ = reader_.UnreadInput();
    progress_ = Clock::now();
  }
  PtyProgram& reader_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point progress_;
  size_t output_ = 0;
  int unread_ = 0;
};

// Ready when the reader waits for a key with nothing typed left unread, seen
// twice a little apart (a key wait between two keys of a burst is not it).
bool Settle(PtyProgram& reader) {
  ProgressWatch watch(reader);
  int seen = 0;
  while (watch.Going()) {
    if (!reader.Running()) return true;
    bool idle = reader.UnreadInput() == 0 && ProbeProcess(reader.ProgramId()).waitingForKey;
    seen = idle ? seen + 1 : 0;
    if (seen >= 2) return true;
    Pass(reader, 20);
  }
  return false;
}

bool Drain(PtyProgram& reader) {
  ProgressWatch watch(reader);
  while (reader.Running() && reader.UnreadInput() > 0) {
    if (!watch.Going()) return false;
    Pass(reader, 5);
  }
  return true;
}

bool TypeAll(PtyProgram& reader, std::string_view bytes) {
  ProgressWatch watch(reader);
  while (!bytes.empty() && reader.Running()) {
    size_t typed = reader.Type(bytes, 100);
    if (typed > 0) watch.Typed();
    bytes.remove_prefix(typed);
    if (!watch.Going()) return false;
  }
  return true;
}

// Runs the steps; false with the verdict set when the reader got stuck.
bool RunSteps(PtyProgram& reader, const SessionPlan& plan, const SessionSetup& setup,
              SessionOutcome& outcome) {
  for (const SessionStep& step : plan.steps) {
    if (!reader.Running()) {
      outcome.endedByItsKeys = true;
      return true;
    }
    switch (step.kind) {
      case SessionStep::kKeys:
        if (!TypeAll(reader, step.bytes)) {
          outcome.verdict = Verdict::kStoppedReading;
          outcome.evidence = Evidence(reader, "the reader stopped reading keys");
          return false;
        }
        outcome.bytesTyped += step.bytes.size();
        break;
      case SessionStep::kWait:
        Pass(reader, step.milliseconds);
        break;
      case SessionStep::kResize:
        reader.Resize(step.rows, step.columns);
        break;
      case SessionStep::kDrain:
        if (setup.drain && !Drain(reader)) {
          outcome.verdict = Verdict::kStoppedReading;
          outcome.evidence = Evidence(reader, "typed keys stayed unread");
          return false;
        }
        break;
    }
  }
  return true;
}

void TypeEnding(PtyProgram& reader, SessionEnding ending) {
  if (ending == SessionEnding::kBreak) {
    reader.Type("\x03");
    return;
  }
  for (const char* key : kQuitKeys) {
    Pass(reader, kKeyGapMs);
    reader.Type(key);
  }
}

// Ends the session with its ending's keys and times the exit.
void End(PtyProgram& reader, const SessionPlan& plan, const SessionSetup& setup,
         SessionOutcome& outcome) {
  Clock::time_point lastStep = Clock::now();
  if (setup.settleFirst && !Settle(reader)) {
    outcome.verdict = Verdict::kNeverSettled;
    outcome.evidence = Evidence(reader, "still busy long after the last key");
    return;
  }
  if (setup.showScreen && setup.settleFirst)
    std::printf("settled %d ms after the last step; the screen then:\n%s",
                MillisecondsSince(lastStep), ScreenText(reader.screen()).c_str());
  else if (setup.showScreen)
    std::printf("the screen after the last step:\n%s", ScreenText(reader.screen()).c_str());
  TypeEnding(reader, plan.ending);
  Clock::time_point typed = Clock::now();
  outcome.status = reader.WaitForExit(kQuitMs);
  if (outcome.status >= 0) {
    outcome.quitMs = MillisecondsSince(typed);
    return;
  }
  outcome.evidence = Evidence(reader, "still running a second after its quit keys");
  outcome.status = reader.WaitForExit(kLateQuitMs);
  outcome.quitMs = outcome.status >= 0 ? MillisecondsSince(typed) : -1;
  outcome.verdict = outcome.status >= 0 ? Verdict::kSlowQuit : Verdict::kHung;
  if (outcome.status >= 0)
    outcome.evidence += "ended " + std::to_string(outcome.quitMs) + " ms after its quit keys\n";
}

int ExpectedStatus(const SessionPlan& plan, const SessionOutcome& outcome) {
  if (plan.ending == SessionEnding::kTooSmall) return kNoInputStatus;
  if (plan.ending == SessionEnding::kBreak && !outcome.endedByItsKeys) return kBreakStatus;
  return 0;
}

// Sanitizer reports go to files named sanitizer.PID in the scratch folder.
std::string SanitizerReports(const std::string& scratch, const std::string& output) {
  std::string reports;
  for (const auto& entry : std::filesystem::directory_iterator(scratch)) {
    if (entry.path().filename().string().rfind("sanitizer.", 0) != 0) continue;
    std::ifstream in(entry.path());
    std::ostringstream text;
    text << in.rdbuf();
    reports += entry.path().string() + ":\n" + text.str();
  }
  for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
    if (output.find(mark) != std::string::npos)
      reports += std::string("the terminal shows \"") + mark + "\"\n";
  return reports;
}

void Judge(PtyProgram& reader, const SessionPlan& plan, const SessionSetup& setup,
           SessionOutcome& outcome) {
  std::string reports = SanitizerReports(setup.scratch, reader.output());
  if (!reports.empty()) {
    outcome.verdict = Verdict::kSanitizerReport;
    outcome.evidence += reports;
  }
  if (outcome.verdict != Verdict::kPassed) return;
  if (outcome.status > 128 && outcome.status < 128 + 65 && outcome.status != kBreakStatus) {
    outcome.verdict = Verdict::kCrashed;
  } else if (outcome.status != ExpectedStatus(plan, outcome)) {
    outcome.verdict = Verdict::kWrongStatus;
  } else if (reader.TerminalModes() != reader.TerminalModesAtStart()) {
    outcome.verdict = Verdict::kTerminalNotRestored;
  }
  if (outcome.verdict != Verdict::kPassed)
    outcome.evidence += "exit status " + std::to_string(outcome.status) + "\nscreen:\n" +
                        ScreenText(reader.screen());
}

std::vector<std::string> ReaderEnvironment(const std::string& scratch) {
  std::string log = "log_path=" + scratch + "/sanitizer";
  return {"ASAN_OPTIONS=" + log + ":detect_leaks=1:abort_on_error=1:strict_string_checks=1",
          "UBSAN_OPTIONS=" + log + ":halt_on_error=1:print_stacktrace=1"};
}

}  // namespace

const char* VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::kPassed:
      return "passed";
    case Verdict::kCrashed:
      return "crashed";
    case Verdict::kSanitizerReport:
      return "sanitizer report";
    case Verdict::kWrongStatus:
      return "wrong exit status";
    case Verdict::kDidNotStart:
      return "did not start";
    case Verdict::kStoppedReading:
      return "stopped reading keys";
    case Verdict::kNeverSettled:
      return "never settled";
    case Verdict::kSlowQuit:
      return "slow to quit";
    case Verdict::kHung:
      return "did not quit";
    case Verdict::kTerminalNotRestored:
      return "terminal not given back";
  }
  return "?";
}

SessionOutcome RunSession(const SessionPlan& plan, const SessionSetup& setup) {
  SessionOutcome outcome;
  PtyProgram reader({setup.readerPath}, {.rows = plan.rows,
                                         .columns = plan.columns,
                                         .environment = ReaderEnvironment(setup.scratch)});
  if (plan.ending == SessionEnding::kTooSmall) {
    outcome.status = reader.WaitForExit(kStartMs);
    if (outcome.status < 0) {
      outcome.verdict = Verdict::kHung;
      outcome.evidence = Evidence(reader, "a reader too small to start did not end");
    } else if (reader.output().find("The reader needs a terminal of at least") ==
               std::string::npos) {
      outcome.verdict = Verdict::kWrongStatus;
      outcome.evidence = "no message about the terminal's size\n";
    }
  } else if (!reader.WaitUntil([](const VtermScreen& s) { return s.alternateScreen(); },
                               kStartMs)) {
    outcome.verdict = Verdict::kDidNotStart;
    outcome.evidence = Evidence(reader, "no screen 20 s after the start");
  } else if (RunSteps(reader, plan, setup, outcome)) {
    if (outcome.endedByItsKeys || !reader.Running()) {
      outcome.endedByItsKeys = true;
      outcome.status = reader.WaitForExit(kQuitMs);
    } else {
      End(reader, plan, setup, outcome);
    }
  }
  if (outcome.verdict == Verdict::kPassed || outcome.verdict == Verdict::kSlowQuit)
    Judge(reader, plan, setup, outcome);
  return outcome;
}
