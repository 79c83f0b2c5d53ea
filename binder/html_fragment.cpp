// The depth is counted by a scan of the tags before the parser sees them,
// so that a source nested absurdly deep never costs the parser its square.
#include "binder/html_fragment.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "binder/html_elements.h"

namespace {

bool IsNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == ':';
}

// Elements that a later one of their kind, or the end of their parent,
// closes without an end tag, and the anchors, buttons and forms that never
// nest in each other: none of them deepens the tree by repetition.
bool ClosesItself(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_P:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TH:
    case GUMBO_TAG_THEAD:
    case GUMBO_TAG_TBODY:
    case GUMBO_TAG_TFOOT:
    case GUMBO_TAG_OPTION:
    case GUMBO_TAG_OPTGROUP:
    case GUMBO_TAG_RB:
    case GUMBO_TAG_RT:
    case GUMBO_TAG_RTC:
    case GUMBO_TAG_RP:
    case GUMBO_TAG_COLGROUP:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_A:
    case GUMBO_TAG_NOBR:
    case GUMBO_TAG_BUTTON:
    case GUMBO_TAG_FORM:
      return true;
    default:
      return false;
  }
}

// Elements whose content is text up to their end tag, never tags.
bool HoldsRawText(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_XMP:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_NOSCRIPT:
      return true;
    default:
      return false;
  }
}

// The end of the tag that starts at `at` ("<" included): past its ">",
// outside quoted attribute values.
size_t TagEnd(std::string_view html, size_t at) {
  char quote = 0;
  for (size_t i = at + 1; i < html.size(); ++i) {
    char c = html[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return html.size();
}

size_t FindNoCase(std::string_view text, std::string_view what, size_t from) {
  auto found = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                           what.begin(), what.end(), [](char a, char b) {
                             return std::tolower(static_cast<unsigned char>(a)) ==
                                    std::tolower(static_cast<unsigned char>(b));
                           });
  return static_cast<size_t>(found - text.begin());
}

}  // namespace

unsigned HtmlNestingDepth(std::string_view html, unsigned limit, size_t& at) {
  unsigned depth = 0, deepest = 0, foreign = 0;
  size_t i = 0;
  while ((i = html.find('<', i)) != std::string_view::npos) {
    if (html.substr(i, 4) == "<!--") {
      size_t end = html.find("-->", i + 4);
      i = end == std::string_view::npos ? html.size() : end + 3;
      continue;
    }
    bool closing = i + 1 < html.size() && html[i + 1] == '/';
    size_t nameStart = i + (closing ? 2 : 1);
    size_t nameEnd = nameStart;
    while (nameEnd < html.size() && IsNameCharacter(html[nameEnd])) ++nameEnd;
    if (nameEnd == nameStart) {
      ++i;
      continue;
    }
    GumboTag tag = TagNamed(html.substr(nameStart, nameEnd - nameStart));
    size_t end = TagEnd(html, i);
    bool selfClosing = end >= 2 && html[end - 2] == '/';
    bool isForeign = tag == GUMBO_TAG_SVG || tag == GUMBO_TAG_MATH;
    if (closing) {
      if (isForeign && foreign > 0) --foreign;
      if (!ClosesItself(tag) && !IsVoidElement(tag) && depth > 0) --depth;
    } else if (!IsVoidElement(tag) && !ClosesItself(tag) && !(selfClosing && foreign > 0)) {
      if (isForeign) ++foreign;
      if (++depth > deepest) deepest = depth;
      if (deepest > limit) {
        at = i;
        return limit + 1;
      }
      if (HoldsRawText(tag)) {
        size_t close = FindNoCase(html, "</" + std::string(gumbo_normalized_tagname(tag)), end);
        end = std::min(close, html.size());
      }
    }
    i = end;
  }
  return deepest;
}

void GumboOutputDeleter::operator()(GumboOutput* output) const {
  gumbo_destroy_output(&kGumboDefaultOptions, output);
}

ParsedHtml ParseHtmlFragment(std::string_view html) {
  GumboOptions options = kGumboDefaultOptions;
  options.fragment_context = GUMBO_TAG_BODY;
  options.fragment_namespace = GUMBO_NAMESPACE_HTML;
  // The book reports no HTML parse errors, and each one kept would hold a
  // copy of the open elements.
  options.max_errors = 0;
  return ParsedHtml(gumbo_parse_with_options(&options, html.data(), html.size()));
}

HtmlOrigin OriginOf(std::string_view html, SourcePlace first, const MarkdownLines& lines) {
  HtmlOrigin origin{html, first, &lines, {0}};
  for (size_t i = 0; i < html.size(); ++i) {
    bool crlf = html[i] == '\r' && i + 1 < html.size() && html[i + 1] == '\n';
    if ((html[i] == '\n' || html[i] == '\r') && !crlf) origin.lineStarts.push_back(i + 1);
  }
  return origin;
}

SourcePlace PlaceInSource(const HtmlOrigin& origin, size_t offset) {
  std::string_view html = origin.html;
  offset = std::min(offset, html.size());
  auto after = std::upper_bound(origin.lineStarts.begin(), origin.lineStarts.end(), offset);
  auto index = static_cast<size_t>(after - origin.lineStarts.begin()) - 1;
  size_t lineStart = origin.lineStarts[index];
  unsigned line = origin.first.line + static_cast<unsigned>(index);
  if (index == 0) return {line, origin.first.column + static_cast<unsigned>(offset)};
  // A later line of the HTML is the end of its source line.
  size_t lineEnd = std::min(html.find_first_of("\r\n", lineStart), html.size());
  size_t length = lineEnd - lineStart;
  std::string_view source = origin.lines != nullptr ? origin.lines->Line(line) : std::string_view();
  size_t prefix = source.size() >= length ? source.size() - length : 0;
  return {line, static_cast<unsigned>(prefix + (offset - lineStart) + 1)};
}
