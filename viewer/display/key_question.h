// The single-key questions of the commands: a prompt on the bottom row
// in PromptAttribute, the cursor on its default letter, and keys read until
// one of the accepted answers arrives.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "common/counted_string.h"

// Writes `prompt` at column 1 of the bottom row, shows the cursor two columns
// left of its end and returns the first key, upper-cased, that is one of
// `accepted` (letters in upper case, key::kEnter, key::kEsc; extended keys
// never are). The cursor is hidden again; the bottom row is left for the
// caller to redraw.
uint8_t AskSingleKey(const CountedString& prompt, std::initializer_list<uint8_t> accepted);
