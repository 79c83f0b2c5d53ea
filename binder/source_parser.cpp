// The source reader: splits the file into lines, sends directive lines to
// their handlers and converts text lines, keeping the settings, the lines
// and the section starts in one BoundSource.
#include "binder/source_parser.h"

#include <algorithm>
#include <optional>
#include <string>

#include "binder/line_wrap.h"
#include "binder/setting_directives.h"
#include "binder/setting_overrides.h"
#include "binder/source_text.h"
#include "common/screen_columns.h"
#include "manuscript/manuscript_image.h"

namespace {

// Serves one source: Run moves the result out at the end. Errors go to the diagnostics and parsing
// continues, so one pass can report many faults.
class SourceParser {
 public:
  SourceParser(Diagnostics& diagnostics, const SourceOptions& options)
      : diagnostics_(diagnostics), options_(options) {
    conversion_.transliterate = options.transliterate;
    conversion_.characters = options.characters;
  }

  BoundSource Run(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // At most one text line per source line: reserved once, the lines of a
    // huge source never need twice their room while the list grows.
    source_.lines.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    conversion_.tildesShown = AsksForShownTildes(text);
    unsigned lineNumber = 0;
    while (!text.empty()) {
      // Without a further newline the rest of the text is the last line. A newline at the very end
      // starts no extra line: "a\nb\n" gives two lines, "a\n\n" gives "a" and an empty one.
      size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      line_ = ++lineNumber;
      ParseLine(line);
    }
    Finish();
    return std::move(source_);
  }

 private:
  void Error(unsigned column, std::string message) {
    diagnostics_.Error({line_, column}, std::move(message));
  }

  void ParseLine(std::string_view line) {
    // Must be tested before the single "@". One "@" is dropped and the text starts at column 2, so
    // errors still point at the right place in the source.
    if (line.substr(0, 2) == "@@") return AddTextLine(line.substr(1), 2);
    if (!line.empty() && line[0] == '@') return ParseDirective(SplitDirective(line, line_, 1));
    AddTextLine(line, 1);
  }

  void ParseDirective(const DirectiveLine& d) {
    // A name starting with "#" makes the line a comment: it stores nothing, and a section waiting
    // for its first text line goes on waiting.
    if (!d.name.empty() && d.name[0] == '#') return;
    if (ApplySettingDirective(d, source_, diagnostics_, conversion_)) return;
    if (d.name == "section") return StartSection(d);
    if (d.name == "wrap") return SetWrap(d);
    if (d.name == "tildes") return SetTildes(d);
    std::string suggestion =
        DirectiveSuggestion(d.name, {"title", "margin", "scheme", "menu-style", "heading", "info",
                                     "output", "compressed", "section", "wrap", "tildes"});
    Error(1,
          "unknown directive @" + std::string(d.name) +
              (suggestion.empty() ? " (write @@ for a text line that begins with @)" : suggestion));
  }

  // Only sets a flag that Finish reads, so the directive affects the whole source wherever it
  // stands.
  void SetWrap(const DirectiveLine& d) {
    if (!TrimBlanks(d.argument).empty()) return Error(d.argumentColumn, "@wrap takes no argument");
    wrap_ = true;
  }

  // "~" is a property of the whole book, so a line above the directive must
  // already know it: the source is looked through for it first.
  static bool AsksForShownTildes(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
      // On the last line find gives npos, which becomes the text's size; `at` then passes the end
      // and the loop stops.
      size_t end = std::min(text.find('\n', at), text.size());
      std::string_view line = text.substr(at, end - at);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      // This must agree with the rule in ParseLine, or a text line such as "@@tildes shown" would
      // be taken for the directive.
      if (line.substr(0, 1) == "@" && line.substr(0, 2) != "@@") {
        DirectiveLine d = SplitDirective(line, 1, 1);
        if (d.name == "tildes" && TrimBlanks(d.argument) == "shown") return true;
      }
      at = end + 1;
    }
    return false;
  }

  void SetTildes(const DirectiveLine& d) {
    std::string_view word = TrimBlanks(d.argument);
    if (word != "shown" && word != "hidden") {
      return Error(d.argumentColumn, "@tildes takes shown or hidden");
    }
    // Lines count from 1, so 0 means no @tildes has been accepted yet. One with a bad argument
    // returned above and does not count.
    if (tildesLine_ != 0) {
      return Error(1, "@tildes follows the @tildes of line " + std::to_string(tildesLine_));
    }
    tildesLine_ = line_;
    source_.tildesShown = word == "shown";
  }

  // A section's first line is not known yet, so it waits in pendingSection_ until AddTextLine
  // places it. After a refused @section, the text that follows belongs to the section already
  // begun.
  void StartSection(const DirectiveLine& d) {
    if (pendingSection_) {
      return Error(1, "@section follows the @section of line " +
                          std::to_string(pendingSectionLine_) + " with no text line between");
    }
    // Every section has its menu title, so the menu's titles bound them.
    if (source_.sections.size() == layout::kMaxMenuTitles) {
      // No section is pending at this point, so the list holds all that were accepted and its size
      // is the exact count.
      return Error(1, "too many sections (at most " + std::to_string(layout::kMaxMenuTitles) + ")");
    }
    pendingSection_.emplace();
    pendingSectionLine_ = line_;
    ConvertedText text = ConvertSourceText(d.argument, line_, d.argumentColumn, TextKind::kArgument,
                                           diagnostics_, conversion_);
    CountConversions(text, source_.counts);
    if (text.bytes.size() > layout::kMenuTitleCapacity) {
      Error(ColumnOf(text, layout::kMenuTitleCapacity, d.argumentColumn),
            "menu title is " + std::to_string(text.bytes.size()) + " characters long; at most " +
                std::to_string(layout::kMenuTitleCapacity) + " fit");
    }
    pendingSection_->menuTitle.assign(text.bytes.begin(), text.bytes.end());
  }

  void AddTextLine(std::string_view line, unsigned firstColumn) {
    ConvertedText text =
        ConvertSourceText(line, line_, firstColumn, TextKind::kTextLine, diagnostics_, conversion_);
    CountConversions(text, source_.counts);
    if (pendingSection_) {
      // This is the index, from 0, of the line about to be added, so it must be taken before the
      // push below: with four lines stored it is 4. An empty source line counts as a text line and
      // opens the section too.
      pendingSection_->firstLine = source_.lines.size();
      source_.sections.push_back(std::move(*pendingSection_));
      pendingSection_.reset();
    }
    // The bytes and their columns go into two lists that must stay in step, one entry each per
    // line, because WrapTextLines takes them together. Both are moved out of `text`, so the
    // conversions have to be counted earlier.
    source_.lines.push_back({std::move(text.bytes), line_});
    columns_.push_back(std::move(text.columns));
  }

  // The order matters: overrides come first because a margin from the command line changes the
  // width, and the line count is checked last because wrapping can add lines.
  void Finish() {
    if (pendingSection_) {
      // The section never reached source_.sections, so the error is placed at its own directive
      // instead of the last line read.
      diagnostics_.Error({pendingSectionLine_, 1}, "@section has no text line after it");
    }
    ApplySettingOverrides(options_.settings, source_);
    // Without wrapping, lines are measured against the page itself.
    bool wrap = wrap_ || options_.wrap;
    unsigned width = FillWidth(source_, options_, diagnostics_);
    if (!wrap) width = kScreenColumns - source_.leftMargin;
    WrapTextLines(source_, columns_, width, wrap, diagnostics_);
    columns_.clear();
    CheckLineCount(source_, diagnostics_);
  }

  Diagnostics& diagnostics_;
  const SourceOptions& options_;
  ConversionOptions conversion_;
  unsigned tildesLine_ = 0;  // where @tildes stands, once it has
  BoundSource source_;
  std::vector<ByteColumns> columns_;  // beside source_.lines
  bool wrap_ = false;
  unsigned line_ = 0;
  // Set from an accepted @section until the next text line; at most one waits at a time.
  std::optional<SourceSection> pendingSection_;
  unsigned pendingSectionLine_ = 0;
};

}  // namespace

// A BoundSource comes back even when errors were reported, so the caller must look at
// `diagnostics` before using it.
BoundSource ParseSource(std::string_view text, Diagnostics& diagnostics,
                        const SourceOptions& options) {
  return SourceParser(diagnostics, options).Run(text);
}
