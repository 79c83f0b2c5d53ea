// The P command: a range of lines printed in pages on the bound printer.
#pragma once

#include <cstdint>
#include <optional>

#include "common/counted_string.h"

void PrintRange();

// A yes/no question on the bottom row; Y and Enter are yes, N is no, and
// nothing else (not even Esc) answers it.
[[nodiscard]] bool AskYesNo(const CountedString& question);

// The page-length answer as a number: leading blanks, an optional sign, then
// decimal digits or "$" and hexadecimal digits, within -32768 to 32767.
// Nothing for any other text.
[[nodiscard]] std::optional<int16_t> ReadPageLength(const CountedString& answer);
