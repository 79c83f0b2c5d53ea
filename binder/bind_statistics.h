// The figures the binder reports about a manuscript: how many lines and
// sections it has, how much of the text block its stored text fills, and how
// well the fragment codes compress it.
#pragma once

#include <cstddef>
#include <string>

#include "manuscript/storage_ratio.h"

struct BindStatistics {
  StorageTally tally;  // lines, raw bytes and stored bytes
  size_t sections = 0;
  size_t plainLines = 0;    // stored behind the plain-line marker
  size_t cutLines = 0;      // cut to 255 characters of plain text
  unsigned plainForms = 0;  // typographic characters given plain forms
  unsigned warnings = 0;
};

// A few lines for --check: lines, sections, bytes used of 64,512, the ratio.
std::string FormatStatistics(const std::string& file, const BindStatistics& statistics);
