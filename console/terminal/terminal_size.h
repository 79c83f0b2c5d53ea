// The terminal's size in columns and rows: what the terminal reports, or,
// where it reports none (0 x 0: some serial lines, emulators and containers),
// the COLUMNS and LINES variables, with 80 columns and 24 rows for one that
// is not set. A variable must hold a decimal number from 1 to 65535 (what a
// terminal's own report holds); anything else (a sign, junk, a number that
// would wrap round) is refused with a message, never taken as some other
// size.
//
// The columns are capped at kMostTerminalColumns, as the screen's rows are
// capped at 255: the 80 columns stand centred within the first 1000, which
// is wider than any terminal a person reads on (a 4K display in 6-pixel
// glyphs has 640 columns) and keeps every column number sent to the
// terminal small.
#pragma once

#include <optional>
#include <string>

inline constexpr unsigned kMostTerminalColumns = 1000;
inline constexpr unsigned kMostVariableSize = 65535;

struct TerminalSize {
  unsigned columns = 0;
  unsigned rows = 0;
  bool operator==(const TerminalSize&) const = default;
};

// From the size the terminal reported and the two variables (null when not
// set). Null, with the reason for the user in `error`, when a variable that
// counts is refused.
[[nodiscard]] std::optional<TerminalSize> TerminalSizeFrom(unsigned reportedColumns,
                                                           unsigned reportedRows,
                                                           const char* columnsVariable,
                                                           const char* linesVariable,
                                                           std::string& error);

// The size of the terminal on `fd`, the variables read from the environment.
[[nodiscard]] std::optional<TerminalSize> TerminalSizeOf(int fd, std::string& error);
