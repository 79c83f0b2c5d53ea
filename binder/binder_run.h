// One run of the binder, from its arguments to its exit status, with every
// file it touches named by the arguments. The command-line program and the
// tests both come in here.
#pragma once

#include <functional>
#include <ostream>
#include <span>
#include <string>

inline constexpr int kExitBadInput = 1;
inline constexpr int kExitUsage = 2;

// A message as the binder prints it, "binder: TEXT" and a line end, with TEXT
// quoted for the terminal (QuotedForTerminal).
std::string BinderMessage(const std::string& text);

struct ReaderMachine;

// The reader stub the binder copies for a machine when --reader is not given.
using StubFinder = std::function<std::string(const ReaderMachine& machine)>;

// Runs the command in `args` (without the program name). Reports go to
// `out` (statistics, an extracted source without -o, help), messages to
// `err`.
int RunBinder(std::span<const std::string> args, const StubFinder& defaultReader, std::ostream& out,
              std::ostream& err);
