// Collecting and printing the binder's messages about a source file.
#include "binder/diagnostics.h"

#include <algorithm>

namespace {

bool Before(SourcePlace a, SourcePlace b) {
  return a.line != b.line ? a.line < b.line : a.column < b.column;
}

bool ComesFirst(const Diagnostic& a, const Diagnostic& b) {
  return Before(a.place, b.place);
}

}  // namespace

void Diagnostics::Error(SourcePlace place, std::string message, bool wholeText) {
  Add({Severity::kError, place, std::move(message), wholeText});
}

void Diagnostics::Warning(SourcePlace place, std::string message) {
  Add({Severity::kWarning, place, std::move(message), false});
}

void Diagnostics::Add(Diagnostic diagnostic) {
  ++(diagnostic.severity == Severity::kError ? errors_ : warnings_);
  if (!diagnostic.wholeText && full_ && !Before(diagnostic.place, lastShown_)) {
    ++notKept;
    return;
  }
  if (!diagnostic.wholeText) ++ordinaryKept_;
  items.push_back(std::move(diagnostic));
  // Trimmed only now and then, so that keeping the first ones stays cheap.
  if (ordinaryKept_ >= 2 * kShown) KeepTheFirstShown();
}

// Messages mostly come in source order, but not always (a line's length is
// reported after the faults inside it): the first kShown are found by place,
// and among equal places by arrival, as the stable sort of all would give.
void Diagnostics::KeepTheFirstShown() {
  std::stable_sort(items.begin(), items.end(), ComesFirst);
  std::vector<Diagnostic> kept;
  size_t ordinary = 0;
  for (Diagnostic& d : items) {
    if (!d.wholeText && ordinary == kShown) {
      ++notKept;
      continue;
    }
    if (!d.wholeText && ++ordinary == kShown) {
      full_ = true;
      lastShown_ = d.place;
    }
    kept.push_back(std::move(d));
  }
  items = std::move(kept);
  ordinaryKept_ = ordinary;
}

std::string FormatDiagnostic(const std::string& file, const Diagnostic& diagnostic) {
  std::string text = file + ":" + std::to_string(diagnostic.place.line) + ":" +
                     std::to_string(diagnostic.place.column) + ": ";
  if (diagnostic.severity == Severity::kWarning) text += "warning: ";
  return text + diagnostic.message;
}

std::string FormatDiagnostics(const std::string& file, const Diagnostics& diagnostics) {
  std::vector<Diagnostic> sorted = diagnostics.items;
  std::stable_sort(sorted.begin(), sorted.end(), ComesFirst);
  std::string text, wholeText;
  size_t shown = 0, hidden = diagnostics.notKept;
  for (const Diagnostic& d : sorted) {
    if (d.wholeText) {
      wholeText += FormatDiagnostic(file, d) + "\n";
    } else if (shown < Diagnostics::kShown) {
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
