// The source reader: splits the file into lines, sends directive lines to
// their handlers and converts text lines, keeping the settings, the lines
// and the section starts in one BoundSource.
#include "binder/source_parser.h"

#include <optional>
#include <string>

#include "binder/source_text.h"
#include "manuscript/manuscript_image.h"

namespace {

struct Directive {
  std::string_view name;      // without the "@"
  std::string_view argument;  // after the one blank that ends the name
  unsigned argumentColumn;
};

Directive SplitDirective(std::string_view line) {
  size_t end = line.find_first_of(" \t", 1);
  if (end == std::string_view::npos) {
    return {line.substr(1), {}, static_cast<unsigned>(line.size() + 1)};
  }
  // Columns count characters, but a directive name is ASCII when it is valid.
  return {line.substr(1, end - 1), line.substr(end + 1), static_cast<unsigned>(end + 2)};
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::optional<unsigned> WholeNumber(std::string_view s) {
  s = TrimBlanks(s);
  if (s.empty() || s.size() > 6) return std::nullopt;
  unsigned value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

class SourceParser {
 public:
  explicit SourceParser(Diagnostics& diagnostics) : diagnostics_(diagnostics) {}

  BoundSource Run(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    unsigned lineNumber = 0;
    while (!text.empty()) {
      size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      line_ = ++lineNumber;
      ParseLine(line);
    }
    source_.sourceLineCount = lineNumber;
    Finish();
    return std::move(source_);
  }

 private:
  void Error(unsigned column, std::string message) {
    diagnostics_.Error({line_, column}, std::move(message));
  }

  void ParseLine(std::string_view line) {
    if (line.substr(0, 2) == "@@") return AddTextLine(line.substr(1), 2);
    if (!line.empty() && line[0] == '@') return ParseDirective(SplitDirective(line));
    AddTextLine(line, 1);
  }

  void ParseDirective(const Directive& d) {
    if (!d.name.empty() && d.name[0] == '#') return;
    if (d.name == "title") return SetText(d, "title", layout::kTitleCapacity, source_.title);
    if (d.name == "margin") return SetNumber(d, 0, 79, source_.leftMargin);
    if (d.name == "scheme") return SetNumber(d, 0, 18, source_.schemeNumber);
    if (d.name == "menu-style") return SetNumber(d, 1, 3, source_.menuStyle);
    if (d.name == "heading") return AddHeading(d);
    if (d.name == "info") return AddInfoLine(d);
    if (d.name == "output") return SetOutput(d);
    if (d.name == "compressed") return SetCompressed(d);
    if (d.name == "section") return StartSection(d);
    Error(1, "unknown directive @" + std::string(d.name) +
                 " (write @@ for a text line that "
                 "begins with @)");
  }

  // Converts a directive's text and checks it against its capacity.
  void SetText(const Directive& d, const std::string& what, unsigned capacity, std::string& out) {
    ConvertedText text =
        ConvertSourceText(d.argument, line_, d.argumentColumn, TextKind::kArgument, diagnostics_);
    source_.plainForms += text.plainForms;
    if (text.bytes.size() > capacity) {
      Error(ColumnOf(text, capacity, d.argumentColumn),
            what + " is " + std::to_string(text.bytes.size()) + " characters long; at most " +
                std::to_string(capacity) + " fit");
    }
    out.assign(text.bytes.begin(), text.bytes.end());
  }

  void SetNumber(const Directive& d, unsigned low, unsigned high, uint8_t& out) {
    std::string name(d.name);
    std::string range = std::to_string(low) + " to " + std::to_string(high);
    std::optional<unsigned> value = WholeNumber(d.argument);
    if (!value) return Error(d.argumentColumn, "@" + name + " takes a whole number, " + range);
    if (*value < low || *value > high) {
      return Error(d.argumentColumn,
                   name + " " + std::to_string(*value) + " is out of range (" + range + ")");
    }
    out = static_cast<uint8_t>(*value);
  }

  void AddHeading(const Directive& d) {
    if (source_.headings.size() == layout::kMaxHeadings) {
      return Error(1, "too many headings (at most " + std::to_string(layout::kMaxHeadings) + ")");
    }
    SetText(d, "heading", layout::kHeadingCapacity, source_.headings.emplace_back());
  }

  void AddInfoLine(const Directive& d) {
    if (source_.infoLines.size() == layout::kMaxInfoLines) {
      return Error(1,
                   "too many info lines (at most " + std::to_string(layout::kMaxInfoLines) + ")");
    }
    SetText(d, "info line", layout::kInfoLineCapacity, source_.infoLines.emplace_back());
  }

  void SetOutput(const Directive& d) {
    static constexpr std::string_view kNames[] = {"none", "print", "file", "both"};
    std::string_view word = TrimBlanks(d.argument);
    for (uint8_t value = 0; value < 4; ++value) {
      if (word == kNames[value]) {
        source_.outputPermissions = value;
        return;
      }
    }
    Error(d.argumentColumn, "@output takes none, print, file or both");
  }

  void SetCompressed(const Directive& d) {
    std::string_view word = TrimBlanks(d.argument);
    if (word == "yes" || word == "no") {
      source_.compressed = word == "yes";
      return;
    }
    Error(d.argumentColumn, "@compressed takes yes or no");
  }

  void StartSection(const Directive& d) {
    if (pendingSection_) {
      return Error(1, "@section follows the @section of line " +
                          std::to_string(pendingSectionLine_) + " with no text line between");
    }
    if (source_.sections.size() == kMaxSections) {
      return Error(1, "too many sections (at most " + std::to_string(kMaxSections) + ")");
    }
    pendingSection_.emplace();
    pendingSectionLine_ = line_;
    SetText(d, "menu title", layout::kMenuTitleCapacity, pendingSection_->menuTitle);
  }

  void AddTextLine(std::string_view line, unsigned firstColumn) {
    ConvertedText text =
        ConvertSourceText(line, line_, firstColumn, TextKind::kTextLine, diagnostics_);
    source_.plainForms += text.plainForms;
    size_t expanded = CutToExpandedLimit(text.bytes);
    if (expanded > kMaxExpandedLength) {
      ++source_.cutLines;
      unsigned column = ColumnOf(text, text.bytes.size(), firstColumn);
      diagnostics_.Warning({line_, column}, "the line expands to " + std::to_string(expanded) +
                                                " characters; it is cut here, at " +
                                                std::to_string(kMaxExpandedLength));
    }
    if (pendingSection_) {
      pendingSection_->firstLine = source_.lines.size();
      source_.sections.push_back(std::move(*pendingSection_));
      pendingSection_.reset();
    }
    if (source_.lines.size() == layout::kMaxLines) firstLineOverLimit_ = line_;
    source_.lines.push_back({std::move(text.bytes), line_});
  }

  void Finish() {
    if (pendingSection_) {
      diagnostics_.Error({pendingSectionLine_, 1}, "@section has no text line after it");
    }
    if (source_.lines.empty()) {
      diagnostics_.Error({1, 1}, "the source has no text lines at all", true);
    }
    if (firstLineOverLimit_ != 0) {
      diagnostics_.Error({firstLineOverLimit_, 1},
                         "too many lines: the source has " + GroupedNumber(source_.lines.size()) +
                             " text lines and at most " + GroupedNumber(layout::kMaxLines) +
                             " fit; this is the first one over",
                         true);
    }
  }

  Diagnostics& diagnostics_;
  BoundSource source_;
  unsigned line_ = 0;
  std::optional<SourceSection> pendingSection_;
  unsigned pendingSectionLine_ = 0;
  unsigned firstLineOverLimit_ = 0;
};

}  // namespace

BoundSource ParseSource(std::string_view text, Diagnostics& diagnostics) {
  return SourceParser(diagnostics).Run(text);
}

size_t CutToExpandedLimit(std::vector<uint8_t>& bytes) {
  size_t width = 0;
  size_t cut = bytes.size();
  for (size_t i = 0; i < bytes.size(); ++i) {
    size_t w = bytes[i] == 9 ? 8 : 1;
    if (width + w > kMaxExpandedLength && cut == bytes.size()) cut = i;
    width += w;
  }
  bytes.resize(cut);
  return width;
}
