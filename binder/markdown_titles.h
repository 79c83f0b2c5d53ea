// Titles a Markdown book makes for itself: the book's title and the menu
// titles of its sections, cut at a word to their room, and menu titles kept
// apart when the section menu cuts them shorter still.
#pragma once

#include <string>
#include <vector>

// `text` (code page 437 bytes) cut to at most `room` characters: at the last
// blank that leaves at least half of the room, else at the room itself,
// without blanks or a dangling colon, comma or dash at its end.
std::string CutAtWord(const std::string& text, size_t room);

// The menu of 31 or more titles shows only the first 22 characters of each.
// Titles that differ but would read alike there are each made over into
// their start and their end ("Functions..open()"), so that they stay apart.
inline constexpr size_t kNarrowMenuTitles = 31;
inline constexpr size_t kNarrowTitleWidth = 22;
void KeepTitlesApart(std::vector<std::string>& titles);
