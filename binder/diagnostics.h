// Messages about a source file. Each names a place in it (line and column,
// both from 1) and is either an error, after which nothing is written, or a
// warning, after which the binder goes on.
#pragma once

#include <map>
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

// The diagnostics of one source. Errors come first: the first kShown of them
// in source order are kept. Warnings are kept by kind (a message with its
// numbers left out): the first kShownOfKind of each, and of all kinds no
// more than kShown; the others are only counted, so that a source full of
// faults costs no more memory than a clean one. The whole-text ones are few
// and always kept.
struct Diagnostics {
  static constexpr size_t kShown = 100;
  static constexpr size_t kShownOfKind = 3;

  // How many warnings of one kind came, and where the last of them stands.
  struct KindCount {
    unsigned count = 0;
    unsigned kept = 0;
    SourcePlace last;
  };
  // Warnings of kinds past this many are only counted, in the total.
  static constexpr size_t kKinds = 1000;

  std::vector<Diagnostic> items;  // those kept
  size_t notKept = 0;             // errors past the first kShown (warnings: by kind)
  std::map<std::string, KindCount> warningKinds;

  void Error(SourcePlace place, std::string message, bool wholeText = false);
  void Warning(SourcePlace place, std::string message);
  bool HasErrors() const { return errors_ > 0; }
  unsigned ErrorCount() const { return errors_; }
  unsigned WarningCount() const { return warnings_; }

 private:
  void Add(Diagnostic diagnostic);
  void KeepTheFirstShown();

  void AddWarning(Diagnostic diagnostic);

  unsigned errors_ = 0;
  unsigned warnings_ = 0;
  size_t ordinaryKept_ = 0;  // errors other than the whole-text ones
  size_t warningsKept_ = 0;
  // Once kShown errors are kept: the place of the last of them. An error at
  // or after it can never be shown and is counted at once.
  bool full_ = false;
  SourcePlace lastShown_;
};

// The kind of a warning: its message with every number (and U+ code) as "#"
// and every quoted text as "", so that "a line of 93 columns" and "a line
// of 120 columns", or the same warning about two characters, are alike.
std::string WarningKind(const std::string& message);

// "FILE:LINE:COLUMN: message", with "warning: " in front of a warning's text,
// quoted for the terminal (QuotedForTerminal) like every line below.
std::string FormatDiagnostic(const std::string& file, const Diagnostic& diagnostic);

// Every diagnostic kept as FormatDiagnostic lines: the errors in source
// order (then a line counting those not shown) and the whole-text ones,
// then the warnings in source order, the first few of each kind and after
// the last of them a line counting the rest of that kind; and at the end,
// when there are errors or warnings not shown, a line counting them all:
// "binder: 1 error, 202 warnings; nothing written".
std::string FormatDiagnostics(const std::string& file, const Diagnostics& diagnostics);

// "1 error", "202 warnings": a count with its noun.
std::string CountOf(unsigned long long count, const std::string& noun);

// A number with thousands separators: 64,512.
std::string GroupedNumber(unsigned long long value);
