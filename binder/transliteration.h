// Transliteration on request (--transliterate): a character that code page
// 437 lacks becomes its closest plain form, through the C library's iconv
// transliteration (© as "(C)", ő as "o", € as "EUR").
#pragma once

#include <optional>
#include <string>

// The plain ASCII form of `character`, or nothing when the C library knows
// none. The form may be empty (a zero-width space becomes nothing).
std::optional<std::string> TransliteratedForm(char32_t character);
