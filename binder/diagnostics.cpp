// Collecting and printing the binder's messages about a source file.
#include "binder/diagnostics.h"

#include <algorithm>
#include <cctype>

#include "common/terminal_quoting.h"

namespace {

bool Before(SourcePlace a, SourcePlace b) {
  return a.line != b.line ? a.line < b.line : a.column < b.column;
}

bool ComesFirst(const Diagnostic& a, const Diagnostic& b) {
  return Before(a.place, b.place);
}

bool IsOrdinaryError(const Diagnostic& d) {
  return d.severity == Severity::kError && !d.wholeText;
}

}  // namespace

void Diagnostics::Error(SourcePlace place, std::string message, bool wholeText) {
  Add({Severity::kError, place, std::move(message), wholeText});
}

void Diagnostics::Warning(SourcePlace place, std::string message) {
  AddWarning({Severity::kWarning, place, std::move(message), false});
}

void Diagnostics::AddWarning(Diagnostic diagnostic) {
  ++warnings_;
  std::string kind = WarningKind(diagnostic.message);
  auto found = warningKinds.find(kind);
  if (found == warningKinds.end()) {
    if (warningKinds.size() >= kKinds) return;
    found = warningKinds.emplace(std::move(kind), KindCount{}).first;
  }
  KindCount& counted = found->second;
  ++counted.count;
  if (counted.count == 1 || Before(counted.last, diagnostic.place)) counted.last = diagnostic.place;
  if (counted.kept >= kShownOfKind || warningsKept_ >= kShown) return;
  ++counted.kept;
  ++warningsKept_;
  items.push_back(std::move(diagnostic));
}

void Diagnostics::Add(Diagnostic diagnostic) {
  ++errors_;
  if (!diagnostic.wholeText && full_ && !Before(diagnostic.place, lastShown_)) {
    ++notKept;
    return;
  }
  if (!diagnostic.wholeText) ++ordinaryKept_;
  items.push_back(std::move(diagnostic));
  // Trimmed only now and then, so that keeping the first ones stays cheap.
  if (ordinaryKept_ >= 2 * kShown) KeepTheFirstShown();
}

// Errors mostly come in source order, but not always (a line's length is
// reported after the faults inside it): the first kShown are found by place,
// and among equal places by arrival, as the stable sort of all would give.
void Diagnostics::KeepTheFirstShown() {
  std::stable_sort(items.begin(), items.end(), ComesFirst);
  std::vector<Diagnostic> kept;
  size_t ordinary = 0;
  for (Diagnostic& d : items) {
    if (IsOrdinaryError(d) && ordinary == kShown) {
      ++notKept;
      continue;
    }
    if (IsOrdinaryError(d) && ++ordinary == kShown) {
      full_ = true;
      lastShown_ = d.place;
    }
    kept.push_back(std::move(d));
  }
  items = std::move(kept);
  ordinaryKept_ = ordinary;
}

std::string WarningKind(const std::string& message) {
  std::string kind;
  for (size_t i = 0; i < message.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(message[i]);
    if (c == '"') {
      // A quoted character or text is the subject, not the kind.
      size_t close = message.find('"', i + 1);
      if (close != std::string::npos) {
        kind += "\"\"";
        i = close;
        continue;
      }
    }
    bool number =
        std::isdigit(c) != 0 || (std::isxdigit(c) != 0 && !kind.empty() && kind.back() == '#');
    if (message.compare(i, 2, "U+") == 0) {
      kind += "U+#";
      for (i += 2; i < message.size() && std::isxdigit(static_cast<unsigned char>(message[i]));) {
        ++i;
      }
      --i;
    } else if (!number) {
      kind += message[i];
    } else if (kind.empty() || kind.back() != '#') {
      kind += '#';
    }
  }
  return kind;
}

std::string FormatDiagnostic(const std::string& file, const Diagnostic& diagnostic) {
  std::string text = file + ":" + std::to_string(diagnostic.place.line) + ":" +
                     std::to_string(diagnostic.place.column) + ": ";
  if (diagnostic.severity == Severity::kWarning) text += "warning: ";
  return QuotedForTerminal(text + diagnostic.message);
}

namespace {

// The errors, the first kShown ordinary ones in source order and a line
// counting the rest, then the whole-text ones.
std::string FormatErrors(const std::string& file, const std::vector<Diagnostic>& sorted,
                         size_t notKept) {
  std::string text, wholeText;
  size_t shown = 0, hidden = notKept;
  for (const Diagnostic& d : sorted) {
    if (d.severity != Severity::kError) continue;
    if (d.wholeText) {
      wholeText += FormatDiagnostic(file, d) + "\n";
    } else if (shown < Diagnostics::kShown) {
      text += FormatDiagnostic(file, d) + "\n";
      ++shown;
    } else {
      ++hidden;
    }
  }
  if (hidden > 0) text += file + ": " + GroupedNumber(hidden) + " more errors not shown\n";
  return text + wholeText;
}

// The warnings kept, in source order; behind the last one shown of a kind, a
// line counting the others of that kind.
std::string FormatWarnings(const std::string& file, const std::vector<Diagnostic>& sorted,
                           const Diagnostics& diagnostics) {
  std::string text;
  std::map<std::string, unsigned> shownOfKind;
  unsigned summed = 0;
  for (const Diagnostic& d : sorted) {
    if (d.severity != Severity::kWarning) continue;
    text += FormatDiagnostic(file, d) + "\n";
    std::string kind = WarningKind(d.message);
    auto counted = diagnostics.warningKinds.find(kind);
    if (counted == diagnostics.warningKinds.end()) continue;
    const Diagnostics::KindCount& k = counted->second;
    if (++shownOfKind[kind] == k.kept) {
      summed += k.count;
      if (k.count > k.kept) {
        text += file + ": warning: and " + GroupedNumber(k.count - k.kept) +
                " more like this, the last at line " + std::to_string(k.last.line) + "\n";
      }
    }
  }
  if (diagnostics.WarningCount() > summed) {
    text += file + ": " + GroupedNumber(diagnostics.WarningCount() - summed) +
            " more warnings not shown\n";
  }
  return text;
}

}  // namespace

std::string FormatDiagnostics(const std::string& fileName, const Diagnostics& diagnostics) {
  const std::string file = QuotedForTerminal(fileName);
  std::vector<Diagnostic> sorted = diagnostics.items;
  std::stable_sort(sorted.begin(), sorted.end(), ComesFirst);
  std::string text =
      FormatErrors(file, sorted, diagnostics.notKept) + FormatWarnings(file, sorted, diagnostics);
  // A few warnings alone are their own count.
  auto warningsShown =
      static_cast<size_t>(std::count_if(sorted.begin(), sorted.end(), [](const Diagnostic& d) {
        return d.severity == Severity::kWarning;
      }));
  if (diagnostics.HasErrors() || diagnostics.WarningCount() > warningsShown) {
    text += "binder: " + CountOf(diagnostics.ErrorCount(), "error") + ", " +
            CountOf(diagnostics.WarningCount(), "warning");
    text += diagnostics.HasErrors() ? "; nothing written\n" : "\n";
  }
  return text;
}

std::string CountOf(unsigned long long count, const std::string& noun) {
  return GroupedNumber(count) + " " + noun + (count == 1 ? "" : "s");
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
