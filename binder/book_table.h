// The fragment table a book is stored with. The binder trains a table for
// every compressed book it binds and keeps it when it stores the book in
// fewer bytes than the reader's built-in table; --table builtin asks for the
// built-in table without training. Training is also left out where no table
// could matter: for a text no table can make fit, and once the bind has
// failed for another reason.
#pragma once

#include "binder/bound_source.h"
#include "manuscript/fragment_table.h"
#include "manuscript/manuscript_image.h"
#include "packing/storage_ratio.h"

enum class TableRequest { kBook, kBuiltIn };

// Why a compressed book got no trained table.
enum class Untrained {
  kAsked,   // --table builtin
  kNoRoom,  // the text cannot fit the text block with any table
  kFailed,  // the bind has failed for another reason
};

struct BookTable {
  bool trained = false;  // a table was trained (a compressed book, no --table builtin)
  Untrained untrained = Untrained::kAsked;  // why not, when none was
  bool own = false;                         // the book is stored with the trained table
  FragmentTable table = kFragmentTable;     // the table the book is stored with
  StorageTally builtIn;                     // the book stored with the built-in table
  StorageTally trainedTally;                // the book stored with the trained table
};

// Training reads at most this much of a book: four text blocks of raw text,
// more than any book that fits holds. Of a longer book it reads lines spread
// over the whole of it.
inline constexpr size_t kTrainingTextLimit = 4 * 64512;

// The stored size of the book's lines with `table`, as the image writer
// stores them.
StorageTally TallyWithTable(const BoundSource& source, const FragmentTable& table);

// A text the built-in table stores in more than this many bytes cannot fit
// with any table: a book's own table has always stored a text in at least
// 0.80 of the built-in table's bytes, so a text over by more than a quarter
// is past hope.
inline constexpr size_t kHopelessStoredBytes = layout::kTextBlockSize + layout::kTextBlockSize / 4;

// Trains a table for the book unless the request is the built-in table, the
// book is not compressed, the bind has `failed` already or the text cannot
// fit with any table, and chooses the table that stores it in fewer bytes
// (the built-in one when both store it alike).
BookTable ChooseBookTable(const BoundSource& source, TableRequest request, bool failed = false);
