// The largest manuscript a reader holds: 16,800 lines, as many as the line
// index has room for, whose stored text fills the 64,512-byte text block.
// Its lines are words of a given text, packed so that each line takes its
// share of the block; what a search of it costs per line is the most any
// book can cost.
#pragma once

#include <string>
#include <string_view>

// The binder source of the maximal manuscript, one section, made of the
// words of `text` taken in turn (only words of letters, digits and plain
// punctuation, so that every line is stored with fragment codes and needs no
// escape). Throws std::invalid_argument when `text` has no such word.
std::string MaximalManuscriptSource(std::string_view text);
