// One soak session as a plan: the book, the terminal's size, the steps typed
// into it and how it is meant to end. A plan is made from a seed, and written
// to and read from a session file, so that a failing session can be run
// again exactly (--replay).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SessionStep {
  enum Kind : uint8_t {
    kKeys,    // type `bytes`
    kWait,    // let `milliseconds` pass, reading the screen meanwhile
    kResize,  // give the terminal `rows` by `columns`
    kDrain,   // wait until the reader has read everything typed so far
  };
  Kind kind = kKeys;
  std::string bytes;
  int milliseconds = 0;
  int rows = 0, columns = 0;
};

enum class SessionEnding : uint8_t {
  kQuitKeys,  // settle, then the quit keys: exit status 0 within a second
  kBreak,     // settle, then Ctrl-C: exit status 255 within a second
  kTooSmall,  // a terminal too small to start in: exit status 1 and a message
};

struct SessionPlan {
  uint64_t seed = 0;
  std::string book;  // a name from the soak's book list
  int rows = 25, columns = 80;
  std::vector<SessionStep> steps;
  SessionEnding ending = SessionEnding::kQuitKeys;
};

// A random session on one of `books`, from its seed alone.
SessionPlan PlanSession(uint64_t seed, const std::vector<std::string>& books);

// The bytes the plan types before its ending.
size_t BytesTyped(const SessionPlan& plan);

// The session file: one step a line, key bytes written with C escapes.
std::string WriteSessionFile(const SessionPlan& plan);
// False, with the line at fault in `error`, for a file that is no plan.
bool ReadSessionFile(const std::string& text, SessionPlan& plan, std::string& error);

const char* EndingName(SessionEnding ending);
