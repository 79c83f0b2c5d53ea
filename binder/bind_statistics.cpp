// Formatting the binder's figures.
#include "binder/bind_statistics.h"

#include <cstdio>

#include "binder/bound_source.h"
#include "binder/diagnostics.h"
#include "manuscript/manuscript_image.h"

namespace {

// "0.479 (63,954 / 133,388)"
std::string RatioOf(const StorageTally& tally) {
  char ratio[32];
  std::snprintf(ratio, sizeof ratio, "%.3f", StorageRatio(tally));
  return std::string(ratio) + " (" + GroupedNumber(tally.storedBytes) + " / " +
         GroupedNumber(tally.rawBytes) + ")";
}

// Why the book's own table is missing from the figures.
std::string UntrainedWhy(Untrained why) {
  // Only kAsked leaves the switch, for the return below it.
  switch (why) {
    case Untrained::kNoRoom:
      return "none was trained: the text cannot fit with any table";
    case Untrained::kFailed:
      return "none was trained: the source has errors";
    case Untrained::kAsked:
      break;
  }
  return "as asked (--table builtin)";
}

// The stored/raw lines and the table line: the ratio with each table there is
// to choose from, and which one the book is bound with.
std::string TableFigures(const BindStatistics& s) {
  constexpr const char* kOwn = " with the book's own fragment table\n";
  constexpr const char* kBuiltIn = " with the built-in fragment table\n";
  constexpr const char* kIndent = "                 ";
  // The order of the cases matters: without fragment codes no table applies, and without a trained
  // table there is nothing to compare, so both cases report `tally` alone and leave `trainedTally`
  // unread.
  if (!s.compressed) {
    return "  stored/raw:    " + RatioOf(s.tally) + "\n" +
           "  table:         none, the text is stored without fragment codes\n";
  }
  if (!s.trainedTable) {
    return "  stored/raw:    " + RatioOf(s.tally) + kBuiltIn + "  table:         the built-in, " +
           UntrainedWhy(s.untrained) + "\n";
  }
  // From here both tables have figures. The bound table's ratio comes first and the other's stands
  // under it, indented by the width of the "stored/raw:" label so that the numbers line up.
  const StorageTally& own = s.trainedTally;
  const StorageTally& builtIn = s.builtInTally;
  // The subtraction relies on `ownTable` being set only when the book's own table stores no more
  // bytes than the built-in one; otherwise the difference would not be a saving.
  if (s.ownTable) {
    return "  stored/raw:    " + RatioOf(own) + kOwn + kIndent + RatioOf(builtIn) + kBuiltIn +
           "  table:         the book's own, " +
           GroupedNumber(builtIn.storedBytes - own.storedBytes) +
           " bytes fewer than with the built-in\n";
  }
  // A trained table that was not bound ends here, and "no fewer" covers a tie as well as a loss.
  return "  stored/raw:    " + RatioOf(builtIn) + kBuiltIn + kIndent + RatioOf(own) + kOwn +
         "  table:         the built-in, the book's own stores it in no fewer bytes\n";
}

}  // namespace

// The file name must stay alone on the first line: PrintSummary in the search benchmark drops
// everything up to the first newline of this report.
std::string FormatStatistics(const std::string& file, const BindStatistics& s) {
  // Multiplying before dividing keeps the integer division from giving 0 for any block that is not
  // full. The result is rounded down: 63,954 bytes of 64,512 give 99, and 100 appears only once
  // the block is full.
  size_t percent = s.tally.storedBytes * 100 / layout::kTextBlockSize;
  std::string text = file + "\n";
  text += "  lines:         " + GroupedNumber(s.tally.lines) + " of " +
          GroupedNumber(layout::kMaxLines) + "\n";
  text += "  sections:      " + GroupedNumber(s.sections) + " of " +
          GroupedNumber(layout::kMaxMenuTitles) + "\n";
  text += "  bytes used:    " + GroupedNumber(s.tally.storedBytes) + " of " +
          GroupedNumber(layout::kTextBlockSize) + " (" + std::to_string(percent) + "%)\n";
  // TableFigures returns two or three whole lines, each with its newline, so nothing is added
  // here.
  text += TableFigures(s);
  text += "  plain lines:   " + GroupedNumber(s.plainLines) + "\n";
  text += "  replacements:  " + GroupedNumber(s.counts.plainForms) + " typographic characters\n";
  if (s.counts.transliterated > 0) {
    text += "  transliterated: " + GroupedNumber(s.counts.transliterated) + " characters\n";
  }
  text += "  own glyphs:    " + GroupedNumber(s.counts.ownGlyphs) +
          " characters beyond code page 437" + (s.glyphList.empty() ? "" : ": " + s.glyphList) +
          "\n";
  text += "  free bytes:    " + GroupedNumber(s.counts.freeBytes) + " left for more\n";
  if (s.counts.standIns > 0) {
    text += "  stand-ins:     " + GroupedNumber(s.counts.standIns) +
            " characters stored as stand-ins\n";
  }
  // The line is left open here so that the first wide line's number can follow; that number means
  // something only when there is a wide line.
  text += "  wide lines:    " + GroupedNumber(s.wideLines) + " wider than the page of " +
          std::to_string(s.pageWidth) + " columns";
  if (s.wideLines > 0) text += ", the first at line " + std::to_string(s.firstWideLine);
  text += "\n";
  text += "  warnings:      " + GroupedNumber(s.warnings) + "\n";
  return text;
}
