// Line expansion: both forms read a stored line the same way (stored_line.h:
// plain-line marker, fragments on or off for the whole line, reads bounded by
// the carriage return and the text block) and differ only in what tabs,
// attribute codes and "~" become.
#include "manuscript/line_expansion.h"

#include "manuscript/manuscript_image.h"
#include "manuscript/stored_line.h"

namespace {

bool HasLine(uint16_t n) {
  return n >= 1 && n <= Header().lineCount();
}

// Fills cells from column x on, never past column 80.
void PutCell(TextRow& row, unsigned x, uint8_t character, CellRole role) {
  if (x >= 1 && x <= kScreenColumns) row[x - 1] = {character, role};
}

void BlankCells(TextRow& row, unsigned from, unsigned count, CellRole role) {
  for (unsigned i = 0; i < count; ++i) PutCell(row, from + i, ' ', role);
}

// Skips the part of the line that the shift hides. Returns the column of the
// first item to show, or 0 when the whole line is hidden.
unsigned SkipHiddenPart(StoredLine& line, unsigned margin, unsigned shift) {
  if (shift == 0) return margin + 1;
  unsigned v = margin;
  while (!line.AtEnd() && v <= shift) {
    v += ScreenWidth(*line.next, line.fragmentsOn);
    ++line.next;
  }
  if (line.AtEnd()) return 0;
  return v - shift + 1;
}

}  // namespace

CountedString ExpandLine(uint16_t n, bool keepCodes) {
  CountedString text;
  if (!HasLine(n)) return text;
  const FragmentTable& fragments = BoundFragmentTable();
  StoredLine line = ReadStoredLine(n);
  for (; !line.AtEnd() && text.length < kCountedStringCapacity; ++line.next) {
    const uint8_t b = *line.next;
    if (b == code::kTab) {
      for (unsigned i = 0; i < kTabWidth; ++i) AppendChar(text, ' ');
    } else if (IsExpandedFragment(b, line.fragmentsOn)) {
      AppendText(text, FragmentText(fragments, b));
    } else if (!IsAttributeCode(b) || keepCodes) {
      AppendChar(text, b);
    }
  }
  return text;
}

TextRow LayoutTextRow(uint16_t n, uint8_t shift) {
  TextRow row{};
  if (!HasLine(n)) return row;
  const FragmentTable& fragments = BoundFragmentTable();
  StoredLine line = ReadStoredLine(n);
  unsigned x = SkipHiddenPart(line, Header().leftMargin(), shift);
  if (x == 0) return row;

  // Columns in front of x stay blank body cells: codes walked over by the
  // shift have no effect, the shown part always starts as body text.
  CellRole role = CellRole::kBody;
  for (; !line.AtEnd() && x <= kScreenColumns; ++line.next) {
    const uint8_t b = *line.next;
    if (IsAttributeCode(b)) {
      role = StartsEmphasis(b) ? CellRole::kEmphasis : CellRole::kBody;
    } else if (b == code::kTab) {
      // Near the right edge a tab blanks only the columns that remain.
      BlankCells(row, x, kTabWidth, role);
      x += kTabWidth;
    } else if (IsExpandedFragment(b, line.fragmentsOn)) {
      // A fragment that runs past column 80 shows the characters that fit.
      const std::string_view text = FragmentText(fragments, b);
      for (unsigned i = 0; i < text.size(); ++i) {
        PutCell(row, x + i, static_cast<uint8_t>(text[i]), role);
      }
      x += static_cast<unsigned>(text.size());
    } else if (!IsHiddenTilde(b)) {
      PutCell(row, x, b, role);
      ++x;
    }
  }
  // The rest of the row takes the role in force after the line's last byte.
  if (x <= kScreenColumns) BlankCells(row, x, kScreenColumns - x + 1, role);
  return row;
}
