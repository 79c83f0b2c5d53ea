// Laying a parsed source out as a manuscript image: every line stored (with
// the marker, encoded or as it is), the lines one after another from offset 0
// of the text block, the rest of the block filled with spaces, and every
// header field set the way images carry them.
#pragma once

#include "binder/bind_statistics.h"
#include "binder/book_table.h"
#include "binder/bound_source.h"
#include "binder/diagnostics.h"
#include "manuscript/fragment_table.h"
#include "manuscript/manuscript_image.h"

// Writes `source` into `image`, its text stored with fragment table `table`,
// and fills `statistics`. Returns false, with an error at the first line that
// does not fit, when the stored text is larger than the text block or there
// are more lines than the line index holds; the statistics are complete
// either way.
bool WriteImage(const BoundSource& source, const FragmentTable& table, ManuscriptImage& image,
                BindStatistics& statistics, Diagnostics& diagnostics);

// The same with the built-in table.
inline bool WriteImage(const BoundSource& source, ManuscriptImage& image,
                       BindStatistics& statistics, Diagnostics& diagnostics) {
  return WriteImage(source, kFragmentTable, image, statistics, diagnostics);
}

// Chooses the fragment table for the book (book_table.h) and writes the image
// with it, as a bound reader carries it; `chosen` says which table that is
// and the statistics give the stored size with either.
bool WriteBookImage(const BoundSource& source, TableRequest request, ManuscriptImage& image,
                    BookTable& chosen, BindStatistics& statistics, Diagnostics& diagnostics);
