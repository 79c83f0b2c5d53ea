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

struct Diagnostics {
  std::vector<Diagnostic> items;

  void Error(SourcePlace place, std::string message, bool wholeText = false);
  void Warning(SourcePlace place, std::string message);
  bool HasErrors() const;
  unsigned WarningCount() const;
};

// "FILE:LINE:COLUMN: message", with "warning: " in front of a warning's text.
std::string FormatDiagnostic(const std::string& file, const Diagnostic& diagnostic);

// Every diagnostic as FormatDiagnostic lines, in source order: at most
// `maxShown` ordinary ones (then a line counting the rest), and after them
// the whole-text ones, always.
std::string FormatDiagnostics(const std::string& file, const Diagnostics& diagnostics,
                              size_t maxShown = 100);

// A number with thousands separators: 64,512.
std::string GroupedNumber(unsigned long long value);
