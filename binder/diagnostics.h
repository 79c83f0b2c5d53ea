// Messages about a source file. Each names a place in it (line and column,
// both from 1) and is either an error, after which nothing is written, or a
// warning, after which the binder goes on.
#pragma once

#include <string>
#include <vector>

struct SourcePlace {
  unsigned line = 1;
  unsigned column = 1;
};

enum class Severity { kError, kWarning };

struct Diagnostic {
  Severity severity = Severity::kError;
  SourcePlace place;
  std::string message;
  // True for the limits of the manuscript as a whole (too many lines, text
  // too long), which are always reported even when other errors are capped.
  bool wholeText = false;
};

// The diagnostics of one source. Only the ordinary ones that are shown are
// kept (the first kShown in source order); the others are only counted, so
// that a source full of faults costs no more memory than a clean one. The
// whole-text ones are few and always kept.
struct Diagnostics {
  static constexpr size_t kShown = 100;

  std::vector<Diagnostic> items;  // those kept
  size_t notKept = 0;             // ordinary ones past the first kShown

  void Error(SourcePlace place, std::string message, bool wholeText = false);
  void Warning(SourcePlace place, std::string message);
  bool HasErrors() const { return errors_ > 0; }
  unsigned WarningCount() const { return warnings_; }

 private:
  void Add(Diagnostic diagnostic);
  void KeepTheFirstShown();

  unsigned errors_ = 0;
  unsigned warnings_ = 0;
  size_t ordinaryKept_ = 0;
  // Once kShown are kept: the place of the last of them. A message at or
  // after it can never be shown and is counted at once.
  bool full_ = false;
  SourcePlace lastShown_;
};

// "FILE:LINE:COLUMN: message", with "warning: " in front of a warning's text.
std::string FormatDiagnostic(const std::string& file, const Diagnostic& diagnostic);

// Every diagnostic kept as FormatDiagnostic lines, in source order: the
// ordinary ones (then a line counting those not shown), and after them the
// whole-text ones, always.
std::string FormatDiagnostics(const std::string& file, const Diagnostics& diagnostics);

// A number with thousands separators: 64,512.
std::string GroupedNumber(unsigned long long value);
