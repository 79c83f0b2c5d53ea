// The figures the binder reports about a manuscript: how many lines and
// sections it has, how much of the text block its stored text fills, and how
// well the fragment codes compress it.
#pragma once

#include <cstddef>
#include <string>

#include "binder/book_table.h"
#include "packing/storage_ratio.h"

struct BindStatistics {
  StorageTally tally;  // lines, raw bytes and stored bytes with the table bound
  // The same stored with the built-in table and with the one trained for the
  // book (when one was trained), and whether the trained one is bound.
  StorageTally builtInTally;
  StorageTally trainedTally;
  bool compressed = true;  // stored with fragment codes at all
  bool trainedTable = false;
  Untrained untrained = Untrained::kAsked;  // why no table was trained
  bool ownTable = false;
  size_t sections = 0;
  size_t plainLines = 0;       // stored behind the plain-line marker
  size_t wideLines = 0;        // wider than the page (80 columns less the margin)
  unsigned firstWideLine = 0;  // the source line of the first of them
  unsigned pageWidth = 0;      // the page they are measured against
  CharacterCounts counts;      // the source's, as it was read
  std::string glyphList;       // the characters and their plain forms (GlyphList)
  unsigned warnings = 0;
};

// A few lines for --check: lines, sections, bytes used of 64,512, the ratio
// with each table and which one the book is bound with.
std::string FormatStatistics(const std::string& file, const BindStatistics& statistics);
