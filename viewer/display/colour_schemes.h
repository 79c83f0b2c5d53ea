// The nineteen colour schemes: body, emphasis and status attributes, and the
// prompt attribute derived from the current scheme number (the header's
// schemeNumber, changed in memory by Alt-C). The attributes in force are
// fields of the viewer record.
#pragma once

#include <cstdint>

#include "viewer/display/viewer_state.h"

inline constexpr uint8_t kLastScheme = 18;

void ApplyScheme(uint8_t scheme);
void SetPromptAttribute();
void UseBodyAttribute();
// Settles the scheme from the manuscript and the command-line parameters
// (argument 1 on); an invalid parameter ends the program with its message.
void ApplyColourParameter(int argc, const char* const* argv);
