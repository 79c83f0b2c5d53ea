// Numbered sequences, formed on first use.
#include "console/terminal/numbered_sequence.h"

#include "console/terminal/terminal_capabilities.h"

namespace {

// The final byte where `formed` is CSI, the digits of `number`, and a final
// byte; 0 otherwise.
char EcmaFinal(const std::string& formed, const std::string& number) {
  const std::string start = "\x1b[" + number;
  if (formed.size() != start.size() + 1 || formed.compare(0, start.size(), start) != 0) return 0;
  const char final = formed.back();
  return final >= 0x40 && final <= 0x7E ? final : 0;
}

}  // namespace

NumberedSequence::NumberedSequence(std::string capability) : capability_(std::move(capability)) {
  if (capability_.empty()) return;
  // A capability that adds 1 to its number (%i) shows 5 for 4.
  const std::string formed = FormatCapability(capability_, 4);
  ecmaFinal_ = EcmaFinal(formed, "4");
  if (ecmaFinal_ == 0) ecmaFinal_ = EcmaFinal(formed, "5");
}

const std::string& NumberedSequence::operator()(unsigned n) const {
  if (n >= formed_.size()) formed_.resize(n + 1);
  std::string& formed = formed_[n];
  // Every capability forms to some bytes; empty is not formed yet.
  if (formed.empty() && !capability_.empty()) {
    formed = FormatCapability(capability_, static_cast<int>(n));
    if (ecmaFinal_ != 0 && formed == std::string("\x1b[1") + ecmaFinal_)
      formed = std::string("\x1b[") + ecmaFinal_;
  }
  return formed;
}
