// Line starts are found once; a place is then a lookup and a count of the
// characters in front of the byte.
#include "binder/markdown_positions.h"

#include <algorithm>

#include "binder/cp437_conversion.h"

MarkdownLines::MarkdownLines(std::string_view text) : text_(text) {
  size_t at = 0;
  while (at < text.size()) {
    // With no further line end the search gives npos, which the minimum turns into the end of the
    // text.
    size_t end = std::min(text.find_first_of("\r\n", at), text.size());
    starts_.push_back(at);
    lengths_.push_back(end - at);
    // Text after the last line end makes a line, but nothing after it makes none: "a\n" is one
    // line, "a\n\nb" three.
    if (end == text.size()) break;
    bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    at = end + (crlf ? 2 : 1);
  }
}

std::string_view MarkdownLines::Line(unsigned line) const {
  if (line < 1 || line > starts_.size()) return {};
  return text_.substr(starts_[line - 1], lengths_[line - 1]);
}

SourcePlace MarkdownLines::Place(unsigned line, unsigned byteColumn) const {
  // Without lines the clamp below would have an upper bound under its lower one.
  if (starts_.empty()) return {1, 1};
  line = std::clamp(line, 1u, count());
  std::string_view text = Line(line);
  size_t bytes = std::min<size_t>(byteColumn > 0 ? byteColumn - 1 : 0, text.size());
  // The running count only goes forward, so another line or a place further left starts it again
  // from zero.
  if (line != countedLine_ || bytes < countedBytes_) {
    countedLine_ = line;
    countedBytes_ = 0;
    countedCharacters_ = 0;
  }
  // Only the bytes since the last place are counted. In "éa" byte column 3 has two bytes in front,
  // one character, so the result is column 2.
  countedCharacters_ += CharactersIn(text.substr(countedBytes_, bytes - countedBytes_));
  countedBytes_ = bytes;
  return {line, countedCharacters_ + 1};
}

SourcePlace MarkdownLines::InlinePlace(unsigned line, unsigned byteColumn) const {
  if (starts_.empty()) return {1, 1};
  line = std::clamp(line, 1u, count());
  // After a backslash hard break the parser counts on from the line before,
  // past its end: such a place lies on the lines below. (A line with a tab
  // may be counted long by the parser's tab stops: it is clamped instead.)
  while (line < count() && byteColumn > lengths_[line - 1] + 1 &&
         Line(line).find('\t') == std::string_view::npos) {
    size_t whole = starts_[line] - starts_[line - 1];  // with its line end
    if (byteColumn - 1 < whole) break;
    byteColumn -= static_cast<unsigned>(whole);
    ++line;
  }
  return Place(line, byteColumn);
}

SourcePlace MarkdownLines::Clamp(SourcePlace place) const {
  if (starts_.empty()) return {1, 1};
  unsigned line = std::clamp(place.line, 1u, count());
  unsigned end = CharactersIn(Line(line)) + 1;
  return {line, std::clamp(place.column, 1u, end)};
}

unsigned CharactersIn(std::string_view text) {
  unsigned count = 0;
  // Bytes of the form 10xxxxxx continue a character and are not counted.
  for (char c : text) count += (static_cast<uint8_t>(c) & 0xC0) != 0x80;
  return count;
}

std::string CleanMarkdownText(std::string_view text, Diagnostics& diagnostics) {
  std::string clean(text);
  unsigned line = 1, column = 1;
  size_t at = 0;
  while (at < clean.size()) {
    char c = clean[at];
    if (c == '\n' || c == '\r') {
      bool crlf = c == '\r' && at + 1 < clean.size() && clean[at + 1] == '\n';
      at += crlf ? 2 : 1;
      ++line, column = 1;
      continue;
    }
    if (c == '\0') {
      diagnostics.Error({line, column}, "a NUL byte, which no text holds");
      clean[at++] = '?';
      ++column;
      continue;
    }
    DecodedCharacter decoded = DecodeUtf8(clean, at);
    if (!decoded.valid) {
      diagnostics.Error({line, column}, "invalid UTF-8 byte sequence");
      clean[at] = '?';
    }
    // After an invalid byte the scan moves on by one byte, so each such byte gives its own error
    // and its own column.
    at += decoded.valid ? decoded.length : 1;
    ++column;
  }
  return clean;
}
