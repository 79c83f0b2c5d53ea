// The checks every source format shares: the fill width against the page and
// the number of lines against the image.
#include "binder/bound_source.h"

#include <string>

#include "binder/diagnostics.h"
#include "binder/source_options.h"
#include "common/screen_columns.h"

// Both functions report through `diagnostics` and return no success flag, so the caller must look
// there for the outcome. FillWidth still gives a usable width after an error, which lets the
// caller carry on.
unsigned FillWidth(const BoundSource& source, const SourceOptions& options,
                   Diagnostics& diagnostics) {
  // The subtraction is unsigned, so the margin must not exceed the screen width. A margin of 4 on
  // 80 columns gives 76: --width 76 passes and 77 is an error.
  unsigned page = kScreenColumns - source.leftMargin;
  if (!options.width) return page;
  if (*options.width > page) {
    diagnostics.Error({1, 1}, "--width " + std::to_string(*options.width) +
                                  " is wider than the page, which has " + std::to_string(page) +
                                  " columns with a margin of " + std::to_string(source.leftMargin));
    return page;
  }
  return *options.width;
}

void CheckLineCount(const BoundSource& source, Diagnostics& diagnostics) {
  if (source.lines.empty()) {
    diagnostics.Error({1, 1}, "the source has no text lines at all", true);
  }
  if (source.lines.size() > layout::kMaxLines) {
    // Lines count from 0, so index kMaxLines is the first one over.
    diagnostics.Error({source.lines[layout::kMaxLines].sourceLine, 1},
                      "too many lines: the source has " + GroupedNumber(source.lines.size()) +
                          " text lines and at most " + GroupedNumber(layout::kMaxLines) +
                          " fit; this is the first one over",
                      true);
  }
}
