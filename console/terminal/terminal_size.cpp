// The size report and the variables read with range checks.
#include "console/terminal/terminal_size.h"

#include <sys/ioctl.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "console/terminal/message_text.h"

namespace {

constexpr unsigned kColumnsWithoutVariable = 80;
constexpr unsigned kRowsWithoutVariable = 24;

// A decimal number of 1 to kMostVariableSize, digits only; the digits are
// counted before any arithmetic, so that no value can wrap.
std::optional<unsigned> VariableSize(std::string_view text) {
  // The length limit also counts leading zeros: "00080" gives 80, while "000080" is refused.
  if (text.empty() || text.size() > 5) return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  // Five digits can still reach 99999, so the range needs its own check; "0" is refused here too.
  if (value < 1 || value > kMostVariableSize) return std::nullopt;
  return value;
}

// A null `text` leaves `size` as the caller set it, so the default stands; a variable that is set
// but empty is refused.
bool TakeVariable(const char* name, const char* text, const char* unit, unsigned& size,
                  std::string& error) {
  if (!text) return true;
  const std::optional<unsigned> value = VariableSize(text);
  if (!value) {
    error = std::string("The terminal reports no size, and ") + name + " (\"" +
            ShownInMessage(text) + "\") is not a number of " + unit + " from 1 to " +
            std::to_string(kMostVariableSize) + ".";
    return false;
  }
  size = *value;
  return true;
}

}  // namespace

std::optional<TerminalSize> TerminalSizeFrom(unsigned reportedColumns, unsigned reportedRows,
                                             const char* columnsVariable, const char* linesVariable,
                                             std::string& error) {
  TerminalSize size{reportedColumns, reportedRows};
  // One zero is enough to drop both reported numbers: 120 x 0 starts again from 80 x 24. With a
  // full report the variables are not looked at, so a bad one does no harm.
  if (reportedColumns == 0 || reportedRows == 0) {
    size = {kColumnsWithoutVariable, kRowsWithoutVariable};
    if (!TakeVariable("COLUMNS", columnsVariable, "columns", size.columns, error) ||
        !TakeVariable("LINES", linesVariable, "rows", size.rows, error))
      return std::nullopt;
  }
  // The cap holds for either source: COLUMNS=5000 is accepted, then becomes 1000.
  size.columns = std::min(size.columns, kMostTerminalColumns);
  return size;
}

std::optional<TerminalSize> TerminalSizeOf(int fd, std::string& error) {
  winsize reported{};
  // A failed call counts as a report of 0 x 0, which leads to the variables.
  if (ioctl(fd, TIOCGWINSZ, &reported) != 0) reported = {};
  return TerminalSizeFrom(reported.ws_col, reported.ws_row, std::getenv("COLUMNS"),
                          std::getenv("LINES"), error);
}
