// Each setting directive converts and checks its argument; a broken limit is
// reported at the argument's column.
#include "binder/setting_directives.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "manuscript/manuscript_image.h"

namespace {

// Accepts digits only, so "-1", "+5" and "3.5" give nullopt, while "007" gives 7. The limit of six
// digits keeps the value at 999999 or less, so the sum cannot overflow.
std::optional<unsigned> WholeNumber(std::string_view s) {
  s = TrimBlanks(s);
  if (s.empty() || s.size() > 6) return std::nullopt;
  unsigned value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value;
}

// Holds only references, so it must not outlive what it was built from; ApplySettingDirective
// builds and uses it within one expression.
class SettingDirective {
 public:
  SettingDirective(const DirectiveLine& d, BoundSource& source, Diagnostics& diagnostics,
                   const ConversionOptions& options)
      : d_(d), source_(source), diagnostics_(diagnostics), options_(options) {}

  // The result says whether the name is a setting, not whether its argument was good. A refused
  // argument still gives true, which keeps the parser from reporting the same line again as an
  // unknown directive.
  bool Apply() {
    std::string_view n = d_.name;
    if (n == "title") return SetText("title", layout::kTitleCapacity, source_.title);
    if (n == "margin") return SetNumber(0, 79, source_.leftMargin);
    if (n == "scheme") return SetNumber(0, 18, source_.schemeNumber);
    if (n == "menu-style") return SetNumber(1, 3, source_.menuStyle);
    if (n == "heading") return AddHeading();
    if (n == "info") return AddInfoLine();
    if (n == "output") return SetOutput();
    if (n == "compressed") return SetCompressed();
    return false;
  }

 private:
  void Error(unsigned column, std::string message) {
    diagnostics_.Error({d_.place.line, column}, std::move(message));
  }

  // Converts the argument and checks it against its capacity.
  bool SetText(const std::string& what, unsigned capacity, std::string& out) {
    ConvertedText text = ConvertSourceText(d_.argument, d_.place.line, d_.argumentColumn,
                                           TextKind::kArgument, diagnostics_, options_);
    CountConversions(text, source_.counts);
    if (text.bytes.size() > capacity) {
      // Index `capacity` is the first byte that does not fit, so the error is placed there rather
      // than at the start of the argument.
      Error(ColumnOf(text, capacity, d_.argumentColumn),
            what + " is " + std::to_string(text.bytes.size()) + " characters long; at most " +
                std::to_string(capacity) + " fit");
    }
    // An over-long text is stored whole all the same; only the error in the diagnostics marks it
    // as unusable.
    out.assign(text.bytes.begin(), text.bytes.end());
    return true;
  }

  // Both limits must fit a uint8_t, since the value is narrowed after the check. On a fault `out`
  // keeps what it held, and a repeated directive replaces the earlier value.
  bool SetNumber(unsigned low, unsigned high, uint8_t& out) {
    std::string name(d_.name);
    std::string range = std::to_string(low) + " to " + std::to_string(high);
    std::optional<unsigned> value = WholeNumber(d_.argument);
    if (!value) {
      Error(d_.argumentColumn, "@" + name + " takes a whole number, " + range);
    } else if (*value < low || *value > high) {
      Error(d_.argumentColumn,
            name + " " + std::to_string(*value) + " is out of range (" + range + ")");
    } else {
      out = static_cast<uint8_t>(*value);
    }
    return true;
  }

  bool AddHeading() {
    // Testing before each addition means the list can never pass the limit, so equality is enough.
    // The error points at the "@" because the whole line is one too many, whatever its argument.
    if (source_.headings.size() == layout::kMaxHeadings) {
      Error(d_.place.column,
            "too many headings (at most " + std::to_string(layout::kMaxHeadings) + ")");
      return true;
    }
    // The new entry is added empty and filled through the reference, so a heading with a faulty
    // text still takes up a place.
    return SetText("heading", layout::kHeadingCapacity, source_.headings.emplace_back());
  }

  bool AddInfoLine() {
    if (source_.infoLines.size() == layout::kMaxInfoLines) {
      Error(d_.place.column,
            "too many info lines (at most " + std::to_string(layout::kMaxInfoLines) + ")");
      return true;
    }
    return SetText("info line", layout::kInfoLineCapacity, source_.infoLines.emplace_back());
  }

  bool SetOutput() {
    // Indexed by the permission value, kOutputNone to kOutputBoth.
    static constexpr std::string_view kNames[] = {"none", "print", "file", "both"};
    std::string_view word = TrimBlanks(d_.argument);
    // The loop counter is the stored value itself, so the names must stay in the order of the
    // constants. The comparison is exact: "Print" is refused.
    for (uint8_t value = kOutputNone; value <= kOutputBoth; ++value) {
      if (word == kNames[value]) {
        source_.outputPermissions = value;
        return true;
      }
    }
    Error(d_.argumentColumn, "@output takes none, print, file or both");
    return true;
  }

  bool SetCompressed() {
    std::string_view word = TrimBlanks(d_.argument);
    if (word == "yes" || word == "no") {
      source_.compressed = word == "yes";
    } else {
      Error(d_.argumentColumn, "@compressed takes yes or no");
    }
    return true;
  }

  const DirectiveLine& d_;
  BoundSource& source_;
  Diagnostics& diagnostics_;
  const ConversionOptions& options_;
};

}  // namespace

namespace {

// Letters to change, add or drop to make `a` into `b`, one swap of two
// neighbours counting as one.
size_t EditDistance(std::string_view a, std::string_view b) {
  // d[i][j] is the distance between the first i letters of `a` and the first j of `b`. The borders
  // are the cost of dropping or adding a whole prefix, and the last corner is the answer.
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t change = d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, change});
      // The last two letters are each other's reverse, so one swap joins them to the prefixes
      // before both. "tilte" against "title" costs 1 this way, where two changed letters would
      // cost 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::string DirectiveSuggestion(std::string_view name,
                                std::initializer_list<std::string_view> known) {
  std::string_view best;
  // Starting at 3 lets only distances of 0 to 2 win. The comparison is strict, so on a tie the
  // name listed first is kept.
  size_t bestDistance = 3;
  for (std::string_view k : known) {
    size_t distance = EditDistance(name, k);
    if (distance < bestDistance) {
      best = k;
      bestDistance = distance;
    }
  }
  return best.empty() ? "" : " (did you mean @" + std::string(best) + "?)";
}

// The result is a view into the caller's text and lives only as long as that does; a text of
// blanks alone comes back empty.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Name and argument are views into `text`, which must outlive the result. For "@margin 5" at
// column 1, `end` is 7, the name is the six letters after the "@", and the argument "5" stands at
// column 1 + 7 + 1 = 9.
DirectiveLine SplitDirective(std::string_view text, unsigned line, unsigned column) {
  size_t end = text.find_first_of(" \t", 1);
  // Columns count characters, but a directive name is ASCII when it is valid.
  if (end == std::string_view::npos) {
    // With no argument the column is the one just past the line, so "@wrap" at column 1 gives 6.
    return {text.substr(1), {}, {line, column}, static_cast<unsigned>(column + text.size())};
  }
  // Only one blank is dropped here. Numbers and fixed words are trimmed later, but SetText passes
  // any further blanks on to the conversion.
  return {text.substr(1, end - 1),
          text.substr(end + 1),
          {line, column},
          static_cast<unsigned>(column + end + 1)};
}

bool ApplySettingDirective(const DirectiveLine& directive, BoundSource& source,
                           Diagnostics& diagnostics, const ConversionOptions& options) {
  return SettingDirective(directive, source, diagnostics, options).Apply();
}
