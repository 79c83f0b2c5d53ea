// The two search texts of the comparison, taken from the text itself: a word
// that first occurs near its end (so both programs scan nearly all of it to
// find it) and a word that occurs nowhere.
#pragma once

#include <string>
#include <string_view>

// A word of at least six letters whose first occurrence, ignoring case, is
// in the last twentieth of the lines; empty when there is none.
std::string WordFirstFoundNearTheEnd(std::string_view text);

// A word of letters that the text does not hold, ignoring case.
std::string WordFoundNowhere(std::string_view text);
