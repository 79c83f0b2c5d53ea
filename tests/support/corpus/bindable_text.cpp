/*
 * Parses each escaped line on its own, so dropping a faulty one leaves its neighbours untouched.
 */
#include "tests/support/corpus/bindable_text.h"

#include <sstream>

#include "binder/diagnostics.h"
#include "binder/source_parser.h"

std::string BindableText(const std::string& text) {
  std::string kept;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // The loop copies the line's own "@" too: "@a{b" becomes "@@a{{b".
    std::string escaped = !line.empty() && line[0] == '@' ? "@" : "";
    for (char c : line) escaped += c == '{' ? std::string("{{") : std::string(1, c);
    Diagnostics faults;
    (void)ParseSource(escaped + "\n", faults);
    if (!faults.HasErrors()) kept += escaped + "\n";
  }
  return kept;
}
