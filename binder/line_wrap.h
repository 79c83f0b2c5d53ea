// Wrapping the text lines of a native source: with wrapping on, a line wider
// than the page is filled into several at its spaces, its leading blanks the
// indent of every continuation line; with it off, such a line is a warning.
// A line whose plain text would exceed 255 characters is an error unless
// wrapping makes it fit, so no text is ever lost to the cut.
#pragma once

#include <vector>

#include "binder/bound_source.h"
#include "binder/diagnostics.h"

// The source columns of one text line's bytes, for the messages.
using ByteColumns = std::vector<unsigned>;

// Wraps or checks every line of `source` (whose `columns` run beside its
// lines) at `width` columns, and moves the section starts with their lines.
void WrapTextLines(BoundSource& source, const std::vector<ByteColumns>& columns, unsigned width,
                   bool wrap, Diagnostics& diagnostics);

// One line filled at `width` columns, its leading blanks in front of each
// piece.
std::vector<std::vector<uint8_t>> WrapLine(const std::vector<uint8_t>& line, unsigned width,
                                           bool tildesShown = true);
