// Whole numbers typed as text, in the reader's one number syntax: an optional
// sign, then decimal digits, or "$" and hexadecimal digits. Used for the
// colour parameter and for numbers typed into prompts.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The value of `text` when all of it forms such a number (no blanks, at least
// one digit); nothing otherwise, or when the value leaves the 32-bit range.
[[nodiscard]] std::optional<int32_t> ParseWholeNumber(std::string_view text);
