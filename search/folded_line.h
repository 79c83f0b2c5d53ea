// The scan's line buffer: a line's plain text exactly as ExpandLine(n, false)
// gives it, upper-cased a to z as UpperCaseString does, made in one pass over
// the stored bytes. Each stored byte stands for a fixed piece of folded text
// (a fragment, eight blanks for a tab, nothing for an attribute code), so the
// pass is a table walk; the pieces are copied whole and the length cut to 255
// afterwards, which is why the buffer has room for one more piece.
#pragma once

#include <array>
#include <cstdint>

inline constexpr unsigned kMaxPieceLength = 8;  // a tab

struct FoldedLine {
  unsigned length = 0;                               // at most 255
  std::array<uint8_t, 255 + kMaxPieceLength> chars;  // chars[0 .. length - 1]
};

// Fills `line` with the folded plain text of line n; empty above lineCount.
void ExpandFoldedLine(uint16_t n, FoldedLine& line);
