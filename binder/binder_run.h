// One run of the binder, from its arguments to its exit status, with every
// file it touches named by the arguments. The command-line program and the
// tests both come in here.
#pragma once

#include <ostream>
#include <span>
#include <string>

inline constexpr int kExitBadInput = 1;
inline constexpr int kExitUsage = 2;

// Runs the command in `args` (without the program name). `defaultReaderPath`
// is the reader copied when --reader is not given. Reports go to `out`
// (statistics, an extracted source without -o, help), messages to `err`.
// A message as the binder prints it, "binder: TEXT" and a line end, with TEXT
// quoted for the terminal (QuotedForTerminal).
std::string BinderMessage(const std::string& text);

int RunBinder(std::span<const std::string> args, const std::string& defaultReaderPath,
              std::ostream& out, std::ostream& err);
