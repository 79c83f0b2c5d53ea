// The wrap pass runs once every directive is read, since @margin and @wrap
// may stand anywhere in the source.
#include "binder/line_wrap.h"

#include <algorithm>
#include <string>

#include "binder/paragraph_fill.h"
#include "common/counted_string.h"
#include "manuscript/text_codes.h"

namespace {

// The index of the first byte at which `measure` of the bytes up to and
// including it passes `limit`, or the size when none does.
template <typename Measure>
size_t FirstByteBeyond(const std::vector<uint8_t>& bytes, unsigned limit, Measure measure) {
  // With a measure of 1 for each byte and a limit of 3, the fourth byte brings the sum to 4 and
  // index 3 is returned. A sum equal to the limit still fits.
  unsigned used = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    used += measure(bytes[i]);
    if (used > limit) return i;
  }
  return bytes.size();
}

// An index past the end gives the column after the last byte: columns 3, 4, 5 and index 3 give 6.
// Without columns the message points at column 1.
unsigned ColumnAt(const ByteColumns& columns, size_t index) {
  if (columns.empty()) return 1;
  return index < columns.size() ? columns[index] : columns.back() + 1;
}

// A tab counts its full width wherever it stands, so the lengths can be summed byte by byte.
unsigned ExpandedLengthOf(uint8_t byte) {
  return byte == code::kTab ? kTabWidth : 1;
}

}  // namespace

// Splits off the leading blanks, fills the words into what the indent leaves of the width, and
// puts the indent before each piece. Width 40 with an indent of 4 fills at 36.
std::vector<std::vector<uint8_t>> WrapLine(const std::vector<uint8_t>& line, unsigned width,
                                           bool tildesShown) {
  size_t textStart = 0;
  while (textStart < line.size() && (line[textStart] == ' ' || line[textStart] == code::kTab))
    ++textStart;
  std::vector<uint8_t> indent(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(textStart));
  unsigned indentWidth = DisplayWidth(indent, tildesShown);
  // An indent as wide as the page or wider leaves one column, since the unsigned subtraction would
  // otherwise wrap around to zero or a huge width.
  unsigned textWidth = indentWidth < width ? width - indentWidth : 1;
  std::vector<FillWord> words = SplitIntoWords(std::span<const uint8_t>(line).subspan(textStart));
  std::vector<std::vector<uint8_t>> pieces;
  for (LineBytes& filled : FillWords(words, textWidth, tildesShown)) {
    std::vector<uint8_t> piece = indent;
    piece.insert(piece.end(), filled.begin(), filled.end());
    pieces.push_back(std::move(piece));
  }
  if (pieces.empty()) pieces.push_back(line);  // blanks only
  return pieces;
}

// Builds a new list of lines and notes where each old one went, so that the section starts can
// follow. Two limits apply: the page width in columns, and the characters a counted string holds
// once tabs are expanded.
void WrapTextLines(BoundSource& source, const std::vector<ByteColumns>& columns, unsigned width,
                   bool wrap, Diagnostics& diagnostics) {
  std::vector<SourceTextLine> lines;
  std::vector<size_t> newIndex(source.lines.size());
  for (size_t n = 0; n < source.lines.size(); ++n) {
    SourceTextLine& line = source.lines[n];
    newIndex[n] = lines.size();
    // A line without recorded columns gets an empty list, which ColumnAt turns into column 1.
    const ByteColumns& cols = n < columns.size() ? columns[n] : ByteColumns{};
    unsigned lineWidth = DisplayWidth(line.bytes, source.tildesShown);
    if (wrap && lineWidth > width) {
      for (std::vector<uint8_t>& piece : WrapLine(line.bytes, width, source.tildesShown)) {
        // Filling limits the display width, not the expanded length, so each piece is measured
        // again.
        if (ExpandedLength(piece) > kCountedStringCapacity) {
          diagnostics.Error({line.sourceLine, ColumnAt(cols, 0)},
                            "a word of this line is so long that a wrapped line of it expands to " +
                                std::to_string(ExpandedLength(piece)) + " characters; at most " +
                                std::to_string(kCountedStringCapacity) + " fit");
        }
        // A piece that is too long is kept after its error, and each piece carries the source line
        // it came from, for later messages.
        lines.push_back({std::move(piece), line.sourceLine});
      }
      continue;
    }
    // Also reached with wrapping on, by lines that fit the page; their expanded length still has
    // to be checked.
    unsigned expanded = ExpandedLength(line.bytes);
    if (expanded > kCountedStringCapacity) {
      size_t cut = FirstByteBeyond(line.bytes, kCountedStringCapacity, ExpandedLengthOf);
      diagnostics.Error({line.sourceLine, ColumnAt(cols, cut)},
                        "the line expands to " + std::to_string(expanded) +
                            " characters and would be cut here, at " +
                            std::to_string(kCountedStringCapacity) +
                            "; shorten it or let @wrap fill it into several lines");
    } else if (lineWidth > width) {
      // Measured in display cells, unlike the cut above, so the column named is where the text
      // leaves the page.
      size_t edge = FirstByteBeyond(line.bytes, width, [&source](uint8_t byte) {
        return CellWidth(byte, source.tildesShown);
      });
      diagnostics.Warning({line.sourceLine, ColumnAt(cols, edge)},
                          "the line is " + std::to_string(lineWidth) +
                              " columns wide, wider than the page of " + std::to_string(width) +
                              "; it shows by shifting the page (@wrap fills such lines)");
    }
    // The line is moved from, so this comes after the last use of its bytes.
    lines.push_back(std::move(line));
  }
  for (SourceSection& section : source.sections) {
    // Looked up by the old index, so each start is mapped exactly once.
    if (section.firstLine < newIndex.size()) section.firstLine = newIndex[section.firstLine];
  }
  source.lines = std::move(lines);
}
