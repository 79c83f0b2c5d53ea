// The comment is read from the source lines themselves, so that every
// message has the directive's own line and column.
#include "binder/markdown_settings.h"

#include <string>

#include "binder/setting_directives.h"

namespace {

constexpr std::string_view kOpen = "<!--", kClose = "-->";

std::string_view SkipBlanks(std::string_view s) {
  while (!s.empty() &&
         (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) {
    s.remove_prefix(1);
  }
  return s;
}

// One line of the comment, between `from` and `to` (byte offsets).
void ReadCommentLine(std::string_view text, unsigned line, size_t from, BoundSource& source,
                     Diagnostics& diagnostics, const ConversionOptions& options) {
  while (from < text.size() && (text[from] == ' ' || text[from] == '\t')) ++from;
  // `from` stays an offset into the whole line while `rest` is trimmed, so the column can be
  // counted from the line's true start. For "<!-- @title X" it moves from 4 to 5, which gives
  // column 6.
  std::string_view rest = TrimBlanks(text.substr(from));
  if (rest.empty()) return;
  unsigned column = CharactersIn(text.substr(0, from)) + 1;
  if (rest[0] != '@') {
    diagnostics.Error({line, column},
                      "the settings comment holds only directives, one a line (@title, @margin, "
                      "@scheme, @menu-style, @heading, @info, @output, @compressed)");
    return;
  }
  DirectiveLine d = SplitDirective(rest, line, column);
  // A name that starts with '#' is passed over without a message, so this must come before the
  // unknown-directive error.
  if (!d.name.empty() && d.name[0] == '#') return;
  // True means the directive was dealt with there; only names it declines reach the messages
  // below.
  if (ApplySettingDirective(d, source, diagnostics, options)) return;
  if (d.name == "section") {
    diagnostics.Error(d.place,
                      "a Markdown source takes its sections from its headings, not "
                      "from @section");
  } else if (d.name == "wrap") {
    diagnostics.Warning(d.place,
                        "@wrap has no effect in Markdown, where every paragraph is "
                        "filled to the page");
  } else {
    diagnostics.Error(d.place,
                      "unknown directive @" + std::string(d.name) +
                          DirectiveSuggestion(d.name, {"title", "margin", "scheme", "menu-style",
                                                       "heading", "info", "output", "compressed"}));
  }
}

}  // namespace

bool IsComment(std::string_view blockText) {
  return SkipBlanks(blockText).substr(0, kOpen.size()) == kOpen;
}

// Blanks skipped after the opener include newlines, so the first directive may stand on a later
// line. Only the '@' is tested: a misspelled directive still makes this a settings comment and is
// then reported by ReadCommentLine.
bool IsSettingsComment(std::string_view blockText) {
  std::string_view s = SkipBlanks(blockText);
  if (s.substr(0, kOpen.size()) != kOpen) return false;
  s = SkipBlanks(s.substr(kOpen.size()));
  return !s.empty() && s[0] == '@';
}

void ReadSettingsComment(const MarkdownLines& lines, unsigned first, unsigned last,
                         BoundSource& source, Diagnostics& diagnostics,
                         const ConversionOptions& options) {
  bool closed = false;
  // Reading ends at the first line that holds the closing mark, even when `last` lies further on.
  for (unsigned line = first; line <= last && !closed; ++line) {
    std::string_view text = lines.Line(line);
    size_t from = 0;
    if (line == first) {
      size_t open = text.find(kOpen);
      from = open == std::string_view::npos ? 0 : open + kOpen.size();
    }
    // The search starts at `from`, so the opener's own dashes can't count as part of the close.
    size_t close = text.find(kClose, from);
    if (close != std::string_view::npos) {
      closed = true;
      std::string_view after = TrimBlanks(text.substr(close + kClose.size()));
      if (!after.empty()) {
        unsigned column = CharactersIn(text.substr(0, close + kClose.size())) + 1;
        diagnostics.Warning({line, column},
                            "text after the settings comment on its last line "
                            "is dropped");
      }
      // Only the end is cut off, so `from` remains a valid offset: `close` was searched from there
      // and can't lie before it.
      text = text.substr(0, close);
    }
    ReadCommentLine(text, line, from, source, diagnostics, options);
  }
}
