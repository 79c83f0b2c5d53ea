// Formatting the binder's figures.
#include "binder/bind_statistics.h"

#include <cstdio>

#include "binder/diagnostics.h"
#include "binder/source_parser.h"
#include "manuscript/manuscript_image.h"

std::string FormatStatistics(const std::string& file, const BindStatistics& s) {
  char ratio[32];
  std::snprintf(ratio, sizeof ratio, "%.3f", StorageRatio(s.tally));
  size_t percent = s.tally.storedBytes * 100 / layout::kTextBlockSize;
  std::string text = file + "\n";
  text += "  lines:         " + GroupedNumber(s.tally.lines) + " of " +
          GroupedNumber(layout::kMaxLines) + "\n";
  text +=
      "  sections:      " + GroupedNumber(s.sections) + " of " + GroupedNumber(kMaxSections) + "\n";
  text += "  bytes used:    " + GroupedNumber(s.tally.storedBytes) + " of " +
          GroupedNumber(layout::kTextBlockSize) + " (" + std::to_string(percent) + "%)\n";
  text += "  stored/raw:    " + std::string(ratio) + " (" + GroupedNumber(s.tally.storedBytes) +
          " / " + GroupedNumber(s.tally.rawBytes) + ")\n";
  text += "  plain lines:   " + GroupedNumber(s.plainLines) + "\n";
  text += "  replacements:  " + GroupedNumber(s.plainForms) + " typographic characters\n";
  if (s.transliterated > 0) {
    text += "  transliterated: " + GroupedNumber(s.transliterated) + " characters\n";
  }
  text += "  wide lines:    " + GroupedNumber(s.wideLines) + " wider than the page of " +
          std::to_string(s.pageWidth) + " columns";
  if (s.wideLines > 0) text += ", the first at line " + std::to_string(s.firstWideLine);
  text += "\n";
  text += "  warnings:      " + GroupedNumber(s.warnings) + "\n";
  return text;
}
