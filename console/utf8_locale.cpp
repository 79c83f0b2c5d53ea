// Locale names have the form language[_territory][.codeset][@modifier].
#include "console/utf8_locale.h"

#include <cstdlib>
#include <string>

namespace {

// The codeset part of a locale name: after the dot, before any modifier; a
// name without a dot is taken as a codeset of its own.
std::string_view CodesetOf(std::string_view name) {
  name = name.substr(0, name.find('@'));
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

// "UTF-8", "utf8" and "Utf-8" all become "utf8".
std::string Normalised(std::string_view codeset) {
  std::string folded;
  for (char c : codeset) {
    if (c == '-' || c == '_') continue;
    folded += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return folded;
}

}  // namespace

bool LocaleNameIsUtf8(std::string_view name) {
  return Normalised(CodesetOf(name)) == "utf8";
}

bool LocaleVariablesNameUtf8(const char* lcAll, const char* lcCtype, const char* lang) {
  for (const char* value : {lcAll, lcCtype, lang}) {
    if (value && *value) return LocaleNameIsUtf8(value);
  }
  return false;
}

bool EnvironmentNamesUtf8() {
  return LocaleVariablesNameUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"),
                                 std::getenv("LANG"));
}
