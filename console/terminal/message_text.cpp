// The reader quotes its messages as the binder does (common/terminal_quoting.h).
#include "console/terminal/message_text.h"

#include "common/terminal_quoting.h"

std::string ShownInMessage(std::string_view text) {
  return QuotedForTerminal(text);
}
