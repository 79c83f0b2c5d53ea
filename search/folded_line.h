// The scan's line buffer: a line's plain text exactly as ExpandLine(n, false)
// gives it, upper-cased a to z as UpperCaseString does, made in one pass over
// the stored bytes. Each stored byte stands for a fixed piece of folded text
// (a fragment, eight blanks for a tab, nothing for an attribute code), so the
// pass is a table walk; the pieces are copied whole and the length cut to 255
// afterwards, which is why every buffer has room for one more piece.
#pragma once

#include <array>
#include <cstdint>

#include "search/fold_pieces.h"

inline constexpr unsigned kMaxFoldedLength = 255;
// What a buffer must have free where a line is written into it.
inline constexpr unsigned kFoldedLineRoom = kMaxFoldedLength + kMaxPieceLength;

struct FoldedLine {
  unsigned length = 0;                         // at most 255
  std::array<uint8_t, kFoldedLineRoom> chars;  // chars[0 .. length - 1]
};

// Writes the folded plain text of line n at `out`, which has kFoldedLineRoom
// bytes free, and returns its length (0 above lineCount). The bytes from the
// length up to the room are overwritten with scraps.
unsigned WriteFoldedLine(uint16_t n, uint8_t* out);

// Fills `line` with the folded plain text of line n; empty above lineCount.
void ExpandFoldedLine(uint16_t n, FoldedLine& line);
