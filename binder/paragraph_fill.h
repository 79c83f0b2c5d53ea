// Filling: a run of words, each of code page 437 bytes that may hold
// attribute codes, set into lines of at most a given number of columns.
// Words are never split; a line is wider than the width only when a single
// word is. Every line starts as body text on the screen, in files and on the
// printer, so an emphasis still open at the end of a filled line is closed
// there and opened again at the start of the next.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

using LineBytes = std::vector<uint8_t>;

struct FillWord {
  LineBytes bytes;
  unsigned spaceBefore = 1;  // blanks between it and the word before it on a line
  bool breakBefore = false;  // a forced line break comes before it
};

// Columns the bytes take on the screen, each as the reader measures it
// (CellWidth): "~" takes one in a book that shows its tildes (every Markdown
// book) and none in one that hides them.
unsigned DisplayWidth(std::span<const uint8_t> bytes, bool tildesShown = true);

// Characters of the line's plain text as files and printers get it: a tab 8,
// every other byte (attribute codes and "~" included) one.
unsigned ExpandedLength(std::span<const uint8_t> bytes);

// The words set into lines of at most `width` columns (no indent; the caller
// puts each line behind its own). An empty run gives no line at all.
std::vector<LineBytes> FillWords(std::span<const FillWord> words, unsigned width,
                                 bool tildesShown = true);

// The words of a line of text: split at its spaces, each word remembering
// how many spaces stood before it. Leading and trailing spaces are dropped.
std::vector<FillWord> SplitIntoWords(std::span<const uint8_t> text);
