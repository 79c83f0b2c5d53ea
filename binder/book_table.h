// The fragment table a book is stored with. The binder trains a table for
// every compressed book it binds and keeps it when it stores the book in
// fewer bytes than the reader's built-in table; --table builtin asks for the
// built-in table without training.
#pragma once

#include "binder/bound_source.h"
#include "manuscript/fragment_table.h"
#include "manuscript/storage_ratio.h"

enum class TableRequest { kBook, kBuiltIn };

struct BookTable {
  bool trained = false;  // a table was trained (a compressed book, no --table builtin)
  bool own = false;      // the book is stored with the trained table
  FragmentTable table = kFragmentTable;  // the table the book is stored with
  StorageTally builtIn;                  // the book stored with the built-in table
  StorageTally trainedTally;             // the book stored with the trained table
};

// Training reads at most this much of a book: four text blocks of raw text,
// more than any book that fits holds. Of a longer book it reads lines spread
// over the whole of it.
inline constexpr size_t kTrainingTextLimit = 4 * 64512;

// The stored size of the book's lines with `table`, as the image writer
// stores them.
StorageTally TallyWithTable(const BoundSource& source, const FragmentTable& table);

// Trains a table for the book unless the request is the built-in table or the
// book is not compressed, and chooses the table that stores it in fewer
// bytes (the built-in one when both store it alike).
BookTable ChooseBookTable(const BoundSource& source, TableRequest request);
