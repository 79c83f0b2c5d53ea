// Laying a parsed source out as a manuscript image: every line stored (with
// the marker, encoded or as it is), the lines one after another from offset 0
// of the text block, the rest of the block filled with spaces, and every
// header field set the way images carry them.
#pragma once

#include "binder/bind_statistics.h"
#include "binder/bound_source.h"
#include "binder/diagnostics.h"
#include "manuscript/manuscript_image.h"

// Writes `source` into `image` and fills `statistics`. Returns false, with an
// error at the first line that does not fit, when the stored text is larger
// than the text block or there are more lines than the line index holds; the
// statistics are complete either way.
bool WriteImage(const BoundSource& source, ManuscriptImage& image, BindStatistics& statistics,
                Diagnostics& diagnostics);
