// The environment a program on the emulated terminal starts with: this
// process's own, less what would make the run depend on who runs it, with
// the terminal's type and a UTF-8 locale set.
#pragma once

#include <string>
#include <vector>

struct EnvironmentChanges {
  std::string term;                  // TERM
  std::vector<std::string> set;      // "NAME=value", over TERM, LANG and LC_ALL too
  std::vector<std::string> removed;  // names; "NAME*" stands for every name it begins
};

// NO_COLOR, COLORTERM, COLUMNS and LINES never pass: they would override
// what the program learns from the terminal.
std::vector<std::string> ProgramEnvironment(const EnvironmentChanges& changes);
