// Lines for output. The text-file form keeps only whether an emphasis opens
// or closes; line-drawing characters and every other byte pass unchanged,
// but for the book's own glyphs: the file is code page 437, so they go in
// as their stand-ins.
#include "output/output_line.h"

#include <algorithm>

#include "common/screen_columns.h"
#include "manuscript/line_expansion.h"
#include "manuscript/manuscript_image.h"

namespace {

constexpr uint8_t kLongestMargin = kScreenColumns;

}  // namespace

CountedString MarginedLine(const CountedString& margin, uint16_t n) {
  CountedString line = margin;
  AppendText(line, ExpandLine(n, true));
  return line;
}

void AppendTextFileLine(const CountedString& line, std::string& bytes) {
  const BookGlyphs& glyphs = BoundBookProperties().glyphs;
  for (uint8_t c : line) {
    if (IsHiddenTilde(c)) continue;
    if (IsAttributeCode(c)) {
      bytes += StartsEmphasis(c) ? '<' : '>';
    } else if (glyphs[c].character != 0) {
      bytes += glyphs[c].standIn;
    } else {
      bytes += static_cast<char>(c);
    }
  }
  bytes += "\r\n";
}

CountedString ManuscriptMargin() {
  CountedString margin;
  const uint8_t width = std::min(Header().leftMargin(), kLongestMargin);
  for (uint8_t i = 0; i < width; ++i) AppendChar(margin, ' ');
  return margin;
}
