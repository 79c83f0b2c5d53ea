// A source file as the binder understands it: the manuscript's settings, its
// text lines as code page 437 bytes (attribute codes and tabs included, no
// line end), and where each section starts. The image writer stores it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "manuscript/manuscript_image.h"

struct SourceTextLine {
  std::vector<uint8_t> bytes;
  unsigned sourceLine = 0;  // where it stands in the source file
};

struct SourceSection {
  std::string menuTitle;  // code page 437 bytes
  size_t firstLine = 0;   // index into BoundSource::lines
};

struct BoundSource {
  std::string title;  // code page 437 bytes, at most 30
  uint8_t leftMargin = 0;
  uint8_t schemeNumber = 0;
  uint8_t menuStyle = 1;
  std::vector<std::string> headings;   // at most 3, 40 bytes each
  std::vector<std::string> infoLines;  // at most 10, 58 bytes each
  uint8_t outputPermissions = kOutputBoth;
  bool compressed = true;
  std::vector<SourceTextLine> lines;
  std::vector<SourceSection> sections;
  unsigned plainForms = 0;      // typographic characters replaced
  unsigned transliterated = 0;  // characters given a transliterated form
  unsigned sourceLineCount = 0;
};
