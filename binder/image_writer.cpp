// The image writer. The lines are stored first, all of them, so that an
// overflow can be reported with its full size; the image is laid out only
// when everything fits.
#include "binder/image_writer.h"

#include <algorithm>
#include <vector>

#include "binder/book_characters.h"
#include "binder/line_storage.h"
#include "binder/paragraph_fill.h"
#include "common/screen_columns.h"
#include "manuscript/text_codes.h"

namespace {

// The header is passed by value, yet its setters change the image it was made from: WriteImage
// hands over a temporary and keeps nothing back. Headings and info lines are numbered from 1 in
// the header and from 0 in the vectors, hence k - 1. Both counts are narrowed to a byte, so
// neither list may hold more than 255 entries.
void WriteSettings(const BoundSource& source, ManuscriptHeader header) {
  header.setReservedByte(1);
  header.setLeftMargin(source.leftMargin);
  header.setSchemeNumber(source.schemeNumber);
  header.setTitle(Counted(source.title));
  header.setHeadingCount(static_cast<uint8_t>(source.headings.size()));
  for (unsigned k = 1; k <= source.headings.size(); ++k) {
    header.setHeadingLine(k, Counted(source.headings[k - 1]));
  }
  header.setMenuStyle(source.menuStyle);
  header.setCompressed(source.compressed ? 1 : 0);
  header.setInfoCount(static_cast<uint8_t>(source.infoLines.size()));
  for (unsigned k = 1; k <= source.infoLines.size(); ++k) {
    header.setInfoLine(k, Counted(source.infoLines[k - 1]));
  }
  header.setOutputPermissions(source.outputPermissions);
}

// Every section has its menu title, so both counts are the section count.
void WriteSections(const BoundSource& source, ManuscriptHeader header) {
  auto count = static_cast<uint8_t>(source.sections.size());
  header.setSectionCount(count);
  header.setMenuCount(count);
  for (unsigned k = 1; k <= count; ++k) {
    const SourceSection& section = source.sections[k - 1];
    // The source counts lines from 0 and the header from 1, as WriteText does for line offsets: a
    // section with firstLine 0 is stored as 1.
    header.setSectionFirstLine(k, static_cast<uint16_t>(section.firstLine + 1));
    header.setMenuTitle(k, Counted(section.menuTitle));
  }
}

// Lays the lines end to end after the header, each followed by its end byte, with offsets counted
// from the start of the text block. Stored lengths 5 and 3 give offsets 0 and 6, and the filling
// starts at 10. Nothing here checks the room, so WriteImage must have ruled out an overflow first.
void WriteText(const std::vector<std::vector<uint8_t>>& stored, ManuscriptImage& image) {
  ManuscriptHeader header = HeaderOf(image);
  auto lineCount = static_cast<uint16_t>(stored.size());
  header.setLineCount(lineCount);
  header.setReservedWord(1, lineCount);
  uint8_t* block = image.bytes.data() + layout::kHeaderSize;
  size_t offset = 0;
  for (size_t n = 1; n <= stored.size(); ++n) {
    header.setLineOffset(static_cast<unsigned>(n), static_cast<uint16_t>(offset));
    std::copy(stored[n - 1].begin(), stored[n - 1].end(), block + offset);
    offset += stored[n - 1].size();
    block[offset++] = code::kEndOfLine;
  }
  // WriteImage has zeroed the image, so without this the unused tail would hold zeros instead of
  // spaces.
  std::fill(block + offset, block + layout::kTextBlockSize, uint8_t{' '});
}

// How much of the source the block holds: up to which source line, in
// which section, and what share of the book's lines, so that its author
// knows where to divide it.
std::string WhatFits(const BoundSource& source, const SourceTextLine& firstOver) {
  auto fitting = static_cast<size_t>(&firstOver - source.lines.data());
  if (fitting == 0 || fitting > source.lines.size()) return "";
  size_t percent = fitting * 100 / source.lines.size();
  std::string text = "; what fits ends in source line " +
                     GroupedNumber(source.lines[fitting - 1].sourceLine) + ", " +
                     GroupedNumber(percent) + "% of the book's " +
                     GroupedNumber(source.lines.size()) + " lines";
  size_t section = 0;
  while (section < source.sections.size() && source.sections[section].firstLine < fitting) {
    ++section;
  }
  if (section > 0) {
    text +=
        ", in section " + GroupedNumber(section) + " of " + GroupedNumber(source.sections.size());
  }
  return text;
}

void ReportOverflow(const BoundSource& source, const FragmentTable& table,
                    const SourceTextLine& firstOver, size_t total, Diagnostics& diagnostics) {
  std::string counted;
  if (source.compressed) {
    counted = table == kFragmentTable ? " (stored with the built-in fragment table)"
                                      : " (stored with the book's own fragment table)";
  }
  diagnostics.Error({firstOver.sourceLine, 1},
                    "text too long: the stored text needs " + GroupedNumber(total) +
                        " bytes, over by " + GroupedNumber(total - layout::kTextBlockSize) +
                        " bytes of the " + GroupedNumber(layout::kTextBlockSize) +
                        "-byte text block; this line is the first that does not fit" + counted +
                        WhatFits(source, firstOver),
                    true);
}

// Lines wider than the page show only by shifting it.
void CountWideLines(const BoundSource& source, BindStatistics& statistics) {
  statistics.pageWidth = kScreenColumns - source.leftMargin;
  for (const SourceTextLine& line : source.lines) {
    if (DisplayWidth(line.bytes, source.tildesShown) <= statistics.pageWidth) continue;
    if (statistics.wideLines++ == 0) statistics.firstWideLine = line.sourceLine;
  }
}

}  // namespace

bool WriteImage(const BoundSource& source, const FragmentTable& table, ManuscriptImage& image,
                BindStatistics& statistics, Diagnostics& diagnostics) {
  statistics = {};
  // Every line is stored to be counted, but only those that can be bound
  // are kept, so that a source far too large costs no more than one that fits.
  std::vector<std::vector<uint8_t>> stored;
  const SourceTextLine* firstOver = nullptr;
  for (const SourceTextLine& line : source.lines) {
    std::vector<uint8_t> bytes = StoreLine(line.bytes, source.compressed, table);
    CountStoredLine(statistics.tally, line.bytes.size(), bytes.size());
    if (source.compressed && NeedsPlainLineMarker(line.bytes)) ++statistics.plainLines;
    if (firstOver == nullptr && statistics.tally.storedBytes > layout::kTextBlockSize) {
      firstOver = &line;
    }
    if (firstOver == nullptr && stored.size() < layout::kMaxLines) {
      stored.push_back(std::move(bytes));
    }
  }
  statistics.compressed = source.compressed;
  statistics.sections = source.sections.size();
  statistics.counts = source.counts;
  statistics.glyphList = GlyphList(source.glyphs);
  CountWideLines(source, statistics);
  statistics.warnings = diagnostics.WarningCount();

  size_t total = statistics.tally.storedBytes;
  if (firstOver != nullptr) ReportOverflow(source, table, *firstOver, total, diagnostics);
  if (firstOver != nullptr || source.lines.size() > layout::kMaxLines || stored.empty()) {
    return false;
  }
  image.bytes.fill(0);
  WriteSettings(source, HeaderOf(image));
  WriteSections(source, HeaderOf(image));
  WriteText(stored, image);
  return true;
}

bool WriteBookImage(const BoundSource& source, TableRequest request, ManuscriptImage& image,
                    BookTable& chosen, BindStatistics& statistics, Diagnostics& diagnostics) {
  // Once the source has an error nothing is written, so no table is trained.
  chosen = ChooseBookTable(source, request, diagnostics.HasErrors());
  const bool written = WriteImage(source, chosen.table, image, statistics, diagnostics);
  statistics.builtInTally = chosen.builtIn;
  statistics.trainedTable = chosen.trained;
  statistics.untrained = chosen.untrained;
  statistics.trainedTally = chosen.trainedTally;
  statistics.ownTable = chosen.own;
  return written;
}
