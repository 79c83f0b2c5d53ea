// The output scanned for CSI sequences (ESC [, parameters, a final byte).
#include "harness/control_sequences.h"

#include <cstdlib>
#include <string>

namespace {

// The parameters of a control sequence that starts at `at` (just after
// ESC [), and the final byte; `at` ends after the sequence.
struct ControlSequence {
  std::string parameters;  // the parameter and intermediate bytes
  char final = 0;
};

ControlSequence ReadControlSequence(std::string_view bytes, size_t& at) {
  ControlSequence sequence;
  while (at < bytes.size() && (bytes[at] < 0x40 || bytes[at] > 0x7E))
    sequence.parameters += bytes[at++];
  if (at < bytes.size()) sequence.final = bytes[at++];
  return sequence;
}

template <typename F>
void ForEachControlSequence(std::string_view bytes, F f) {
  for (size_t at = 0; at + 1 < bytes.size();) {
    if (bytes[at] == '\x1b' && bytes[at + 1] == '[') {
      at += 2;
      f(ReadControlSequence(bytes, at));
    } else {
      ++at;
    }
  }
}

}  // namespace

std::map<int, bool> LastPrivateModes(std::string_view bytes) {
  std::map<int, bool> modes;
  ForEachControlSequence(bytes, [&](const ControlSequence& s) {
    if (s.parameters.empty() || s.parameters[0] != '?' || (s.final != 'h' && s.final != 'l'))
      return;
    for (size_t at = 1; at < s.parameters.size();) {
      size_t end = s.parameters.find(';', at);
      if (end == std::string::npos) end = s.parameters.size();
      modes[std::atoi(s.parameters.substr(at, end - at).c_str())] = s.final == 'h';
      at = end + 1;
    }
  });
  return modes;
}

int LastCursorStyle(std::string_view bytes) {
  int style = -1;
  ForEachControlSequence(bytes, [&](const ControlSequence& s) {
    if (s.final == 'q' && !s.parameters.empty() && s.parameters.back() == ' ')
      style = std::atoi(s.parameters.c_str());
  });
  return style;
}
