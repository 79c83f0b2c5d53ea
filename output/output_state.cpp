// The output record and its reset.
#include "output/output_state.h"

OutputState& TheOutput() {
  static OutputState output;
  return output;
}

void ResetOutput() {
  TheOutput() = OutputState{};
}
