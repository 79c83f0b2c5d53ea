// Builds manuscript images for tests from plain lists of lines and titles.
#include "tests/support/test_image.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Text that does not fit its slot is refused rather than cut, so a test never runs on a shortened
// title without knowing. Text of exactly capacity bytes passes; what names the field in the error.
CountedString SlotText(const std::string& text, uint8_t capacity, const char* what) {
  if (text.size() > capacity) {
    throw std::invalid_argument(std::string(what) + " longer than " + std::to_string(capacity));
  }
  return Counted(text);
}

// A line is stored behind the plain-line marker when, read as compressed text,
// its bytes would otherwise be taken for fragment codes or a marker.
bool NeedsPlainMarker(const std::string& line, uint8_t compressed) {
  // Without compression the bytes are stored as they are and no line gets a marker.
  if (compressed == 0) return false;
  // A leading byte 1 would itself be read as the marker, so such a line needs a real one in front.
  // A byte 1 further on does not matter here.
  if (!line.empty() && static_cast<uint8_t>(line[0]) == 1) return true;
  return std::any_of(line.begin(), line.end(), [](char c) {
    // Where char is signed, byte 200 would compare as -56 and miss the range without this cast.
    auto b = static_cast<uint8_t>(c);
    return b >= 127 && b <= 254;
  });
}

void StoreLines(const TestManuscript& m, ManuscriptImage& image) {
  ManuscriptHeader h = HeaderOf(image);
  uint8_t* block = image.bytes.data() + layout::kHeaderSize;
  size_t at = 0;
  auto put = [&](uint8_t b) {
    // Tested before each write, so a text that fills the block exactly is accepted and one byte
    // more throws.
    if (at >= layout::kTextBlockSize) throw std::invalid_argument("text block overflow");
    block[at++] = b;
  };
  for (size_t i = 0; i < m.lines.size(); ++i) {
    const std::string& line = m.lines[i];
    // Byte 13 ends every stored line, so one inside the text would split the line in two.
    if (line.find('\r') != std::string::npos) {
      throw std::invalid_argument("line " + std::to_string(i + 1) + " holds byte 13");
    }
    // The offset is taken before the marker goes in, so it points at the marker when there is one.
    // Lines "ab" and "c" without markers take 3 and 2 bytes: their offsets are 0 and 3, and at
    // ends at 5.
    h.setLineOffset(static_cast<unsigned>(i + 1), static_cast<uint16_t>(at));
    if (NeedsPlainMarker(line, m.compressed)) put(1);
    for (char c : line) put(static_cast<uint8_t>(c));
    put(13);
  }
  std::fill(block + at, block + layout::kTextBlockSize, uint8_t{32});
}

}  // namespace

ManuscriptImage BuildImage(const TestManuscript& m) {
  // The counts are checked before they are cast to the header's narrower types below.
  if (m.lines.size() > layout::kMaxLines) throw std::invalid_argument("too many lines");
  if (m.sectionStarts.size() > layout::kMaxSections)
    throw std::invalid_argument("too many sections");
  if (m.menuTitles.size() > layout::kMaxMenuTitles)
    throw std::invalid_argument("too many menu titles");
  if (m.headings.size() > layout::kMaxHeadings) throw std::invalid_argument("too many headings");
  if (m.infoLines.size() > layout::kMaxInfoLines)
    throw std::invalid_argument("too many info lines");

  ManuscriptImage image;
  // Nothing copies h back, so its setters have to write into image itself; StoreLines takes its
  // own header from the same image for the line offsets.
  ManuscriptHeader h = HeaderOf(image);
  h.setReservedByte(1);
  h.setLeftMargin(m.leftMargin);
  h.setSchemeNumber(m.schemeNumber);
  h.setTitle(SlotText(m.title, layout::kTitleCapacity, "title"));
  h.setHeadingCount(static_cast<uint8_t>(m.headings.size()));
  // Header slots count from 1 and the vectors from 0, hence k - 1 in this loop and the ones like
  // it.
  for (unsigned k = 1; k <= m.headings.size(); ++k) {
    h.setHeadingLine(k, SlotText(m.headings[k - 1], layout::kHeadingCapacity, "heading"));
  }
  h.setMenuStyle(m.menuStyle);
  h.setMenuCount(static_cast<uint8_t>(m.menuTitles.size()));
  for (unsigned k = 1; k <= m.menuTitles.size(); ++k) {
    h.setMenuTitle(k, SlotText(m.menuTitles[k - 1], layout::kMenuTitleCapacity, "menu title"));
  }
  auto lineCount = static_cast<uint16_t>(m.lines.size());
  h.setReservedWord(1, lineCount);
  h.setLineCount(lineCount);
  h.setSectionCount(static_cast<uint8_t>(m.sectionStarts.size()));
  for (unsigned k = 1; k <= m.sectionStarts.size(); ++k) {
    // Starts are stored as given, with no comparison to the line count or to the number of menu
    // titles.
    h.setSectionFirstLine(k, m.sectionStarts[k - 1]);
  }
  h.setCompressed(m.compressed);
  h.setInfoCount(static_cast<uint8_t>(m.infoLines.size()));
  for (unsigned k = 1; k <= m.infoLines.size(); ++k) {
    h.setInfoLine(k, SlotText(m.infoLines[k - 1], layout::kInfoLineCapacity, "info line"));
  }
  h.setOutputPermissions(m.outputPermissions);
  StoreLines(m, image);
  return image;
}

void BindTestImage(const TestManuscript& m) {
  // If BuildImage throws, BindImage is never called and the earlier binding stays.
  BindImage(BuildImage(m));
}

TestManuscript NumberedLines(unsigned count) {
  TestManuscript m;
  m.lines.reserve(count);
  for (unsigned n = 1; n <= count; ++n) m.lines.push_back("Line " + std::to_string(n));
  return m;
}

TestManuscript LinesWith(unsigned count,
                         std::initializer_list<std::pair<unsigned, std::string>> replaced) {
  TestManuscript manuscript = NumberedLines(count);
  // Line numbers count from 1 and must lie within 1 to count, as the index is not checked. If a
  // line is named twice, the later text wins.
  for (const auto& [line, text] : replaced) manuscript.lines[line - 1] = text;
  return manuscript;
}

TestManuscript SectionedLines(unsigned lineCount, const std::vector<uint16_t>& sectionStarts) {
  TestManuscript m = NumberedLines(lineCount);
  m.sectionStarts = sectionStarts;
  // One title for each start, so the menu and the sections agree in number: starts 1 and 40 give
  // "Section 1" and "Section 2".
  for (size_t k = 1; k <= sectionStarts.size(); ++k) {
    m.menuTitles.push_back("Section " + std::to_string(k));
  }
  return m;
}

TestManuscript TitledSections(const std::vector<std::string>& titles, unsigned lineCount) {
  TestManuscript m = NumberedLines(lineCount);
  m.menuTitles = titles;
  // Section k starts on line k, so three titles give starts 1, 2 and 3; lineCount must be at least
  // the number of titles for each start to be an existing line.
  for (size_t k = 1; k <= titles.size(); ++k) m.sectionStarts.push_back(static_cast<uint16_t>(k));
  return m;
}
