/*
 * Builds the "NAME=value" list a program starts with: the inherited variables that no removal
 * pattern matches, then the terminal type and locale, then the caller's own entries. The names of
 * the added entries join the removal patterns, so an inherited value cannot stand beside the one
 * that replaces it.
 */
#include "harness/program_environment.h"

#include <algorithm>

extern char** environ;

namespace {

std::string NameOf(const std::string& entry) {
  return entry.substr(0, entry.find('='));
}

// "LESS*" matches LESS itself as well as LESSOPEN; a lone "*" matches every name.
bool Matches(const std::string& name, const std::string& pattern) {
  if (!pattern.empty() && pattern.back() == '*')
    return name.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
  return name == pattern;
}

bool Removed(const std::string& name, const std::vector<std::string>& patterns) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](const std::string& pattern) { return Matches(name, pattern); });
}

}  // namespace

std::vector<std::string> ProgramEnvironment(const EnvironmentChanges& changes) {
  std::vector<std::string> wanted = {"TERM=" + changes.term, "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
  for (const std::string& entry : changes.set) {
    // The later entry for a name wins: LANG=C first takes out LANG=C.UTF-8.
    std::erase_if(wanted, [&](const std::string& w) { return NameOf(w) == NameOf(entry); });
    wanted.push_back(entry);
  }
  std::vector<std::string> removed = changes.removed;
  removed.insert(removed.end(), {"NO_COLOR", "COLORTERM", "COLUMNS", "LINES"});
  for (const std::string& w : wanted) removed.push_back(NameOf(w));
  std::vector<std::string> result;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    if (!Removed(NameOf(entry), removed)) result.push_back(entry);
  }
  result.insert(result.end(), wanted.begin(), wanted.end());
  return result;
}
