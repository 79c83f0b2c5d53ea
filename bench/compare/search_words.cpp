// Word picking works on ASCII letters only, as the case-blind search of the
// reader folds only a to z.
#include "bench/compare/search_words.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

constexpr size_t kShortestWord = 6;

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool IsLetter(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// Where the last twentieth of the lines begins.
size_t StartOfLastTwentieth(std::string_view text) {
  size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  size_t skip = lines - lines / 20, at = 0;
  for (size_t seen = 0; seen < skip && at < text.size(); ++at)
    if (text[at] == '\n') ++seen;
  return at;
}

}  // namespace

std::string WordFirstFoundNearTheEnd(std::string_view text) {
  std::string lower = Lower(text);
  size_t at = StartOfLastTwentieth(text);
  while (at < text.size()) {
    while (at < text.size() && !IsLetter(text[at])) ++at;
    size_t end = at;
    while (end < text.size() && IsLetter(text[end])) ++end;
    std::string_view word = text.substr(at, end - at);
    if (word.size() >= kShortestWord && lower.find(Lower(word)) == at) return std::string(word);
    at = end;
  }
  return {};
}

std::string WordFoundNowhere(std::string_view text) {
  std::string lower = Lower(text);
  std::string word = "zqxjvw";
  for (char extra = 'a'; lower.find(word) != std::string::npos; ++extra) word += extra;
  return word;
}
