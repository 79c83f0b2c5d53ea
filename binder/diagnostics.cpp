// Collecting and printing the binder's messages about a source file.
#include "binder/diagnostics.h"

#include <algorithm>

void Diagnostics::Error(SourcePlace place, std::string message, bool wholeText) {
  items.push_back({Severity::kError, place, std::move(message), wholeText});
}

void Diagnostics::Warning(SourcePlace place, std::string message) {
  items.push_back({Severity::kWarning, place, std::move(message), false});
}

bool Diagnostics::HasErrors() const {
  return std::any_of(items.begin(), items.end(),
                     [](const Diagnostic& d) { return d.severity == Severity::kError; });
}

unsigned Diagnostics::WarningCount() const {
  return static_cast<unsigned>(std::count_if(items.begin(), items.end(), [](const Diagnostic& d) {
    return d.severity == Severity::kWarning;
  }));
}

std::string FormatDiagnostic(const std::string& file, const Diagnostic& diagnostic) {
  std::string text = file + ":" + std::to_string(diagnostic.place.line) + ":" +
                     std::to_string(diagnostic.place.column) + ": ";
  if (diagnostic.severity == Severity::kWarning) text += "warning: ";
  return text + diagnostic.message;
}

std::string FormatDiagnostics(const std::string& file, const Diagnostics& diagnostics,
                              size_t maxShown) {
  std::vector<Diagnostic> sorted = diagnostics.items;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Diagnostic& a, const Diagnostic& b) {
    if (a.place.line != b.place.line) return a.place.line < b.place.line;
    return a.place.column < b.place.column;
  });
  std::string text, wholeText;
  size_t shown = 0, hidden = 0;
  for (const Diagnostic& d : sorted) {
    if (d.wholeText) {
      wholeText += FormatDiagnostic(file, d) + "\n";
    } else if (shown < maxShown) {
      text += FormatDiagnostic(file, d) + "\n";
      ++shown;
    } else {
      ++hidden;
    }
  }
  if (hidden > 0) text += file + ": " + std::to_string(hidden) + " more messages not shown\n";
  return text + wholeText;
}

std::string GroupedNumber(unsigned long long value) {
  std::string digits = std::to_string(value);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}
