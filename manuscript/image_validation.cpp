// The one check of a bound image against the invariants of the format. Once it
// has passed, line location, section lookup and the counted-string slots can
// be trusted everywhere without further bounds checks.
#include "manuscript/image_validation.h"

#include <string>

namespace {

using std::to_string;

// The checks only read; the header view is the one place that knows offsets.
ManuscriptHeader ReadOnlyHeader(const ManuscriptImage& image) {
  return {const_cast<uint8_t*>(image.bytes.data())};
}

std::string CheckLineCount(ManuscriptHeader h) {
  if (h.lineCount() == 0) return "no manuscript is bound into this reader";
  if (h.lineCount() > layout::kMaxLines) {
    return "the manuscript has " + to_string(h.lineCount()) + " lines, more than " +
           to_string(layout::kMaxLines);
  }
  return "";
}

// The offset of the last carriage return in the block, or -1: a line that
// starts at or before it finds its end inside the block.
long LastCarriageReturn(const ManuscriptImage& image) {
  const uint8_t* block = TextBlockOf(image);
  for (long at = layout::kTextBlockSize - 1; at >= 0; --at) {
    if (block[at] == 13) return at;
  }
  return -1;
}

std::string CheckLines(const ManuscriptImage& image, ManuscriptHeader h) {
  const long lastReturn = LastCarriageReturn(image);
  for (unsigned n = 1; n <= h.lineCount(); ++n) {
    const uint16_t offset = h.lineOffset(n);
    if (offset >= layout::kTextBlockSize) {
      return "line " + to_string(n) + " starts at offset " + to_string(offset) +
             ", outside the text block";
    }
    if (offset > lastReturn) {
      return "line " + to_string(n) + " starts at offset " + to_string(offset) +
             " and has no carriage return before the end of the text block";
    }
  }
  return "";
}

std::string CheckCount(const char* what, unsigned count, unsigned limit) {
  if (count <= limit) return "";
  return std::string("the ") + what + " count is " + to_string(count) + ", more than " +
         to_string(limit);
}

std::string CheckCounts(ManuscriptHeader h) {
  for (const std::string& problem :
       {CheckCount("heading", h.headingCount(), layout::kMaxHeadings),
        CheckCount("menu title", h.menuCount(), layout::kMaxMenuTitles),
        CheckCount("section", h.sectionCount(), layout::kMaxSections),
        CheckCount("info line", h.infoCount(), layout::kMaxInfoLines)}) {
    if (!problem.empty()) return problem;
  }
  if (h.menuCount() > h.sectionCount()) {
    return "there are " + to_string(h.menuCount()) + " menu titles but only " +
           to_string(h.sectionCount()) + " sections";
  }
  return "";
}

std::string CheckSections(ManuscriptHeader h) {
  for (unsigned k = 1; k <= h.sectionCount(); ++k) {
    const uint16_t first = h.sectionFirstLine(k);
    if (first < 1 || first > h.lineCount()) {
      return "section " + to_string(k) + " starts at line " + to_string(first) +
             ", outside lines 1 to " + to_string(h.lineCount());
    }
    if (k > 1 && first <= h.sectionFirstLine(k - 1)) {
      return "section " + to_string(k) + " starts at line " + to_string(first) +
             ", not after section " + to_string(k - 1) + " (line " +
             to_string(h.sectionFirstLine(k - 1)) + ")";
    }
  }
  return "";
}

// Checks one counted-string slot's length byte; `name` is e.g. "menu title 3".
std::string CheckSlot(const std::string& name, uint8_t length, uint8_t capacity) {
  if (length <= capacity) return "";
  return name + " has length " + to_string(length) + ", more than its " + to_string(capacity);
}

// Every slot is checked, used or not, since the raw length bytes of all of
// them are read or rewritten in place.
std::string CheckSlots(const ManuscriptImage& image) {
  struct SlotTable {
    const char* name;
    size_t first;
    uint8_t capacity;
    unsigned count;
  };
  static constexpr SlotTable kTables[] = {
      {"the title", layout::kTitle, layout::kTitleCapacity, 1},
      {"heading line ", layout::kHeadingLines, layout::kHeadingCapacity, layout::kMaxHeadings},
      {"menu title ", layout::kMenuTitles, layout::kMenuTitleCapacity, layout::kMaxMenuTitles},
      {"info line ", layout::kInfoLines, layout::kInfoLineCapacity, layout::kMaxInfoLines}};
  for (const SlotTable& table : kTables) {
    for (unsigned k = 1; k <= table.count; ++k) {
      const std::string name = table.count == 1 ? table.name : table.name + to_string(k);
      const std::string problem = CheckSlot(
          name, image.bytes[layout::SlotAt(table.first, table.capacity, k)], table.capacity);
      if (!problem.empty()) return problem;
    }
  }
  return "";
}

}  // namespace

std::string ValidateFragmentTable(const FragmentTable& table) {
  for (unsigned index = 0; index < kFragmentCount; ++index) {
    const unsigned code = kFirstFragmentCode + index;
    const FragmentEntry& entry = table[index];
    if (entry[0] < 1 || entry[0] > kMaxFragmentLength) {
      return "fragment code " + to_string(code) + " stands for " + to_string(entry[0]) +
             " characters, not 1 to " + to_string(kMaxFragmentLength);
    }
    for (unsigned k = 1; k <= entry[0]; ++k) {
      if (entry[k] == '~') {
        return "fragment code " + to_string(code) +
               " holds a tilde (byte 126), which no fragment may hold: the reader never shows it";
      }
      if (!IsFragmentCharacter(entry[k])) {
        return "fragment code " + to_string(code) + " holds byte " + to_string(entry[k]) +
               ", which is not a printable ASCII character (32 to 125)";
      }
    }
  }
  return "";
}

std::string ValidateImage(const ManuscriptImage& image) {
  // In this order: the line checks rely on a sane line count, the section
  // checks on a sane section count.
  const ManuscriptHeader h = ReadOnlyHeader(image);
  std::string problem = CheckLineCount(h);
  if (problem.empty()) problem = CheckLines(image, h);
  if (problem.empty()) problem = CheckCounts(h);
  if (problem.empty()) problem = CheckSections(h);
  if (problem.empty()) problem = CheckSlots(image);
  return problem;
}
