// What each stored byte becomes in the scan's folded plain text: a piece of
// up to eight bytes (a fragment's characters, eight blanks for a tab, nothing
// for an attribute code, else the byte itself), folded a to z. There are two
// tables, for lines read with fragments on and with them off.
//
// A piece is one 64-bit word holding its bytes in memory order, so a writer
// copies it whole and moves on by its length. The length is the word's top
// byte divided by 4: a piece shorter than eight bytes keeps 4 x its length
// there, past its end, and the only eight-byte piece, the tab, is eight blanks,
// whose top byte 32 is 4 x 8. One load then gives both the bytes and the
// length.
#pragma once

#include <array>
#include <cstdint>

inline constexpr unsigned kMaxPieceLength = 8;  // a tab

using PieceTable = std::array<uint64_t, 256>;

inline unsigned PieceLength(uint64_t piece) {
  return static_cast<unsigned>(piece >> 58);
}

// The carriage return, which ends a stored line and never reaches a line's
// text, stands for itself with length 1 here: a writer that folds several
// lines in one pass gets byte 13 between them.
const PieceTable& FoldPieces(bool fragmentsOn);
