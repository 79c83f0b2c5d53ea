// Runs one planned session: the bound reader on a pseudo-terminal read back
// through libvterm (harness/), the plan's steps typed into
// it, then its ending, and a verdict with the evidence for anything wrong.
#pragma once

#include <string>

#include "tools/soak/session_plan.h"

struct SessionSetup {
  std::string readerPath;  // absolute: the reader runs in the scratch folder
  std::string scratch;     // the session's working directory and sanitizer logs
  // Wait until the reader has taken every key and waits for the next before
  // the ending's keys; without it they are typed straight after the steps.
  bool settleFirst = true;
  // Wait at the plan's drain steps until the reader has read what was typed;
  // without it bursts follow each other as fast as the terminal takes them.
  bool drain = true;
  // Print the screen and the time taken to settle before the ending (replays).
  bool showScreen = false;
};

enum class Verdict {
  kPassed,
  kCrashed,             // ended by a signal
  kSanitizerReport,     // a sanitizer wrote a report
  kWrongStatus,         // ended with another status than its ending expects
  kDidNotStart,         // no screen within the start-up time
  kStoppedReading,      // typed keys were left unread, with nothing on the screen
  kNeverSettled,        // did not come back to the key wait after the last key
  kSlowQuit,            // ended, but later than a second after its quit keys
  kHung,                // did not end at all after its quit keys
  kTerminalNotRestored  // the terminal's modes differ from those at the start
};

struct SessionOutcome {
  Verdict verdict = Verdict::kPassed;
  int status = -1;
  size_t bytesTyped = 0;
  bool endedByItsKeys = false;  // its random keys quit before the ending
  int quitMs = -1;              // from the last key of the ending to the exit
  std::string evidence;
};

SessionOutcome RunSession(const SessionPlan& plan, const SessionSetup& setup);

const char* VerdictName(Verdict verdict);

// The quit keys: from any state of the reader, each Esc leaves the question,
// prompt, menu or running command it is in, or opens or closes the quit
// question; N answers the questions that refuse Esc and leaves the quit
// question; Q then quits from the page.
inline constexpr const char* kQuitKeys[] = {"\x1b", "\x1b", "\x1b", "n", "\x1b", "n", "q"};
