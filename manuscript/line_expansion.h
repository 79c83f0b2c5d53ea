// Line expansion: a stored line becomes plain text (ExpandLine) or one
// 80-cell screen row with margin, shift and emphasis (LayoutTextRow).
#pragma once

#include <array>
#include <cstdint>

#include "common/counted_string.h"
#include "common/screen_columns.h"
#include "manuscript/text_codes.h"

enum class CellRole : uint8_t { kBody, kEmphasis };

struct TextCell {
  uint8_t character = ' ';
  CellRole role = CellRole::kBody;
};

using TextRow = std::array<TextCell, kScreenColumns>;  // index 0 is column 1

// The plain text of line n; empty above lineCount. With keepCodes false the
// attribute codes are left out. Cut at 255 characters.
CountedString ExpandLine(uint16_t n, bool keepCodes);

// The 80 cells of the text row that shows line n at horizontal shift `shift`;
// blank body cells above lineCount.
TextRow LayoutTextRow(uint16_t n, uint8_t shift);
