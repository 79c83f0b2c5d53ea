/*
 * Compares a link's address with its text and returns the address only when it has a known scheme
 * and tells the reader something the text does not.
 */
#include "binder/link_address.h"

#include <array>
#include <cctype>

namespace {

// Only `text` is lowered, so `start` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (size_t i = 0; i < start.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != start[i]) return false;
  }
  return true;
}

// Removes one slash at most.
std::string_view WithoutSlashAtEnd(std::string_view s) {
  if (!s.empty() && s.back() == '/') s.remove_suffix(1);
  return s;
}

constexpr std::array<std::string_view, 4> kShownSchemes = {"http://", "https://", "ftp://",
                                                           "mailto:"};

}  // namespace

std::string AddressToShow(std::string_view address, std::string_view text) {
  std::string_view scheme;
  for (std::string_view s : kShownSchemes) {
    if (StartsWithNoCase(address, s)) scheme = s;
  }
  // No listed scheme, as with a relative address, means nothing to show.
  if (scheme.empty()) return "";
  std::string_view rest = address.substr(scheme.size());
  if (rest.empty()) return "";
  // The text already says it: the address itself, or without its scheme,
  // "www." or a closing slash.
  std::string_view plain = WithoutSlashAtEnd(rest);
  std::string_view read = WithoutSlashAtEnd(text);
  if (read == WithoutSlashAtEnd(address) || read == plain) return "";
  if (StartsWithNoCase(plain, "www.") && read == plain.substr(4)) return "";
  // Built from the untrimmed forms, so a closing slash is kept in what is shown.
  return std::string(scheme == "mailto:" ? rest : address);
}
