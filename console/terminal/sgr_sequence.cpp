// Joining SGR parameters. The terminal applies the parameters of one SGR in
// order, as it would apply separate SGRs one after another, so joining never
// changes the pen that results.
#include "console/terminal/sgr_sequence.h"

#include <algorithm>

namespace {

constexpr std::string_view kIntroducer = "\x1b[";

std::string_view Parameters(std::string_view sgr) {
  return sgr.substr(kIntroducer.size(), sgr.size() - kIntroducer.size() - 1);
}

std::string_view Written(std::string_view parameters) {
  return parameters.empty() ? std::string_view("0") : parameters;
}

}  // namespace

bool IsSgr(std::string_view sequence) {
  if (sequence.size() < kIntroducer.size() + 1 || sequence.substr(0, 2) != kIntroducer ||
      sequence.back() != 'm')
    return false;
  std::string_view parameters = Parameters(sequence);
  return std::all_of(parameters.begin(), parameters.end(),
                     [](char c) { return (c >= '0' && c <= '9') || c == ';' || c == ':'; });
}

void AppendJoiningSgr(std::string& sequence, std::string_view piece) {
  size_t last = sequence.rfind(kIntroducer);
  if (last == std::string::npos || !IsSgr(piece) ||
      !IsSgr(std::string_view(sequence).substr(last))) {
    sequence += piece;
    return;
  }
  std::string before(Written(Parameters(std::string_view(sequence).substr(last))));
  sequence.resize(last);
  sequence += kIntroducer;
  sequence += before;
  sequence += ';';
  sequence += Written(Parameters(piece));
  sequence += 'm';
}
