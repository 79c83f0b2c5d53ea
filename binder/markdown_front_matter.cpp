// Only the title is read; other keys (tags, dates, layout ...) mean nothing
// to a book and go quietly with the block.
#include "binder/markdown_front_matter.h"

#include <string_view>
#include <vector>

#include "binder/markdown_positions.h"

namespace {

std::string_view TrimmedEnd(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
    line.remove_suffix(1);
  }
  return line;
}

std::string_view TrimmedStart(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// A value in single or double quotes loses them; in double quotes a backslash
// makes the next character stand for itself.
std::string Unquoted(std::string_view value) {
  if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
    std::string out;
    std::string_view inner = value.substr(1, value.size() - 2);
    for (size_t i = 0; i < inner.size(); ++i) {
      out += inner[i];
      if (inner[i] == '\'' && i + 1 < inner.size() && inner[i + 1] == '\'') ++i;
    }
    return out;
  }
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    std::string out;
    std::string_view inner = value.substr(1, value.size() - 2);
    for (size_t i = 0; i < inner.size(); ++i) {
      if (inner[i] == '\\' && i + 1 < inner.size()) ++i;
      out += inner[i];
    }
    return out;
  }
  return std::string(value);
}

// The length of the quoted value `rest` starts with, quotes included (all of
// it when it is not closed).
size_t QuotedLength(std::string_view rest) {
  const char quote = rest.front();
  for (size_t i = 1; i < rest.size(); ++i) {
    if (quote == '"' && rest[i] == '\\') {
      ++i;
    } else if (rest[i] == quote && quote == '\'' && i + 1 < rest.size() && rest[i + 1] == quote) {
      ++i;
    } else if (rest[i] == quote) {
      return i + 1;
    }
  }
  return rest.size();
}

// The value of `title` on a line of the block, with the column it starts at.
std::optional<std::pair<std::string, size_t>> TitleOn(std::string_view line, bool toml) {
  constexpr std::string_view kKey = "title";
  if (line.substr(0, kKey.size()) != kKey) return std::nullopt;
  std::string_view rest = TrimmedStart(line.substr(kKey.size()));
  if (rest.empty() || rest.front() != (toml ? '=' : ':')) return std::nullopt;
  rest = TrimmedStart(rest.substr(1));
  // A quoted value ends at its closing quote; a comment may follow it, or
  // an unquoted value. Block scalars (| >), which would need the lines
  // below, are not a title.
  if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) {
    rest = rest.substr(0, QuotedLength(rest));
  } else if (!toml) {
    size_t comment = rest.find(" #");
    if (comment != std::string_view::npos) rest = rest.substr(0, comment);
  }
  rest = TrimmedEnd(rest);
  if (rest.empty() || rest == "|" || rest == ">") return std::nullopt;
  std::string value = Unquoted(rest);
  if (value.empty()) return std::nullopt;
  return std::pair{value, static_cast<size_t>(rest.data() - line.data())};
}

}  // namespace

FrontMatter TakeFrontMatter(std::string& text) {
  std::vector<std::pair<size_t, size_t>> lines;  // start and length without the line end
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    size_t stop = end == std::string::npos ? text.size() : end;
    lines.emplace_back(start, stop - start);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  auto lineText = [&](size_t k) {
    return TrimmedEnd(std::string_view(text).substr(lines[k].first, lines[k].second));
  };
  FrontMatter found;
  if (lines.empty()) return found;
  std::string_view open = lineText(0);
  if (open != "---" && open != "+++") return found;
  const bool toml = open == "+++";
  size_t close = 1;
  while (close < lines.size() && lineText(close) != open && (toml || lineText(close) != "...")) {
    ++close;
  }
  if (close >= lines.size() || close == 1) return found;
  for (size_t k = 1; k < close && !found.title; ++k) {
    std::string_view line = lineText(k);
    if (auto title = TitleOn(line, toml)) {
      found.title = title->first;
      found.titlePlace = {static_cast<unsigned>(k + 1),
                          CharactersIn(line.substr(0, title->second)) + 1};
    }
  }
  found.lastLine = static_cast<unsigned>(close + 1);
  // Emptied from the last line up, so that the earlier starts stay right.
  for (size_t k = close + 1; k-- > 0;) text.erase(lines[k].first, lines[k].second);
  return found;
}
