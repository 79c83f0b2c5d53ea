// Small manuscript images built in code for tests. Each line is stored as the
// bytes given (no fragment encoding), behind the plain-line marker when it
// would otherwise be read as fragments; the rest of the image is set up the
// way a bound manuscript has it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "manuscript/manuscript_image.h"

struct TestManuscript {
  std::vector<std::string> lines;  // code page 437 bytes, no line end
  std::vector<uint16_t> sectionStarts;
  std::vector<std::string> menuTitles;
  std::vector<std::string> headings;
  std::vector<std::string> infoLines;
  std::string title = "Test";
  uint8_t leftMargin = 0;
  uint8_t schemeNumber = 0;
  uint8_t menuStyle = 1;
  uint8_t outputPermissions = kOutputBoth;
  uint8_t compressed = 1;
};

// The image holding the manuscript. Throws std::invalid_argument when it does
// not fit the format (too many lines or sections, a line holding byte 13, a
// text block overflow), so a faulty fixture fails loudly.
ManuscriptImage BuildImage(const TestManuscript& manuscript);

// Builds the image and makes it the bound one.
void BindTestImage(const TestManuscript& manuscript);

// A manuscript of `count` lines "Line 1", "Line 2", ... without sections.
TestManuscript NumberedLines(unsigned count);

// NumberedLines with some lines (numbered from 1) replaced.
TestManuscript LinesWith(unsigned count,
                         std::initializer_list<std::pair<unsigned, std::string>> replaced);

// A manuscript of numbered lines with sections starting at the given lines
// and menu titles "Section 1", "Section 2", ... one per section.
TestManuscript SectionedLines(unsigned lineCount, const std::vector<uint16_t>& sectionStarts);

// A manuscript of `lineCount` lines whose menu titles are the given ones,
// with section k starting at line k.
TestManuscript TitledSections(const std::vector<std::string>& titles, unsigned lineCount = 100);
