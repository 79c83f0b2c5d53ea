/*
 * Shortens titles by bytes, each of which is one character in code page 437. CutAtWord fits a
 * single title to a given room, while KeepTitlesApart works in place on a whole menu and rewrites
 * long titles whose first 22 characters coincide with another's.
 */
#include "binder/markdown_titles.h"

#include <map>

namespace {

void TrimEnd(std::string& text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == ':' || text.back() == ',' ||
                           text.back() == '-' || text.back() == ';')) {
    text.pop_back();
  }
}

void TrimStart(std::string& text) {
  size_t start = text.find_first_not_of(' ');
  text.erase(0, start == std::string::npos ? text.size() : start);
}

constexpr size_t kHeadOfApart = 8;
constexpr std::string_view kApartJoin = "..";

}  // namespace

std::string CutAtWord(const std::string& text, size_t room) {
  if (text.size() <= room) return text;
  std::string cut = text.substr(0, room);
  // A blank right after the room ends a word there.
  if (text[room] != ' ') {
    size_t blank = cut.rfind(' ');
    // With room 10, "Reading the files" is first cut to "Reading th"; the blank at 7 is not below
    // 5, so "Reading" is left. An earlier blank would waste too much room, and the word is split
    // instead.
    if (blank != std::string::npos && blank >= room / 2) cut.resize(blank);
  }
  TrimEnd(cut);
  // A cut made up only of trimmed characters falls back to the plain cut.
  return cut.empty() ? text.substr(0, room) : cut;
}

void KeepTitlesApart(std::vector<std::string>& titles) {
  if (titles.size() < kNarrowMenuTitles) return;
  std::map<std::string, std::vector<size_t>> byStart;
  for (size_t k = 0; k < titles.size(); ++k) {
    if (titles[k].size() > kNarrowTitleWidth) {
      byStart[titles[k].substr(0, kNarrowTitleWidth)].push_back(k);
    }
  }
  // A second pass, since a title that fits can join only a group some longer title has begun. It
  // is never rewritten itself, but it makes the longer one change.
  for (size_t k = 0; k < titles.size(); ++k) {
    if (titles[k].size() <= kNarrowTitleWidth) {
      auto same = byStart.find(titles[k]);
      if (same != byStart.end()) same->second.push_back(k);
    }
  }
  for (auto& [start, group] : byStart) {
    if (group.size() < 2) continue;
    for (size_t k : group) {
      std::string& title = titles[k];
      if (title.size() <= kNarrowTitleWidth) continue;
      std::string head = title.substr(0, kHeadOfApart);
      TrimEnd(head);
      // A full head of 8 leaves 12 for the tail; a head trimmed to 7 leaves 13.
      size_t tailRoom = kNarrowTitleWidth - head.size() - kApartJoin.size();
      std::string tail = title.substr(title.size() - tailRoom);
      TrimStart(tail);
      title = head + std::string(kApartJoin) + tail;
    }
  }
}
