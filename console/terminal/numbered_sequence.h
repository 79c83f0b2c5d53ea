// A terminal capability with one number (a count, a row, a column), formed
// once per number and kept, so that a frame does not run the terminfo
// formatter for every move. Where the capability is of ECMA-48's form (CSI,
// the number, one final byte), a number that comes out as 1, the
// parameter's default, is left out.
#pragma once

#include <deque>
#include <string>

class NumberedSequence {
 public:
  NumberedSequence() = default;
  explicit NumberedSequence(std::string capability);

  // The sequence for `n`; empty where the terminal has no such capability.
  const std::string& operator()(unsigned n) const;
  bool empty() const { return capability_.empty(); }

 private:
  std::string capability_;
  char ecmaFinal_ = 0;  // the final byte of the ECMA-48 form, 0 for another form
  // A deque keeps what it holds in place as it grows: a sequence handed out
  // stays good while others are formed.
  mutable std::deque<std::string> formed_;
};
