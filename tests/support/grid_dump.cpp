// Text dumps of the cell grid, read straight from the console record or from
// a copy of it.
#include "tests/support/grid_dump.h"

#include <algorithm>

namespace {

// Calls visit(character, attribute) for each cell of the clipped column range.
template <typename Visit>
void ForEachCell(const std::vector<uint8_t>& cells, uint8_t row, uint8_t first, uint8_t last,
                 Visit visit) {
  // Rows count from 1. Row 0, or a row past the last whole one in the grid, visits nothing, so the
  // callers return an empty string.
  if (row < 1 || row > cells.size() / kRowBytes) return;
  unsigned from = std::max<unsigned>(first, 1);
  unsigned to = std::min<unsigned>(last, kScreenColumns);
  for (unsigned column = from; column <= to; ++column) {
    // A cell is two bytes, character then attribute, so row 2, column 3 starts at kRowBytes + 4.
    size_t offset = size_t{row - 1u} * kRowBytes + (column - 1) * 2;
    visit(cells[offset], cells[offset + 1]);
  }
}

// The high digit goes first, and small values keep their leading zero: 7 gives "07".
void AppendHex(std::string& out, uint8_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += kDigits[value >> 4];
  out += kDigits[value & 0x0F];
}

}  // namespace

std::string RowText(const std::vector<uint8_t>& cells, uint8_t row, uint8_t first, uint8_t last) {
  std::string text;
  ForEachCell(cells, row, first, last, [&](uint8_t c, uint8_t) { text += static_cast<char>(c); });
  return text;
}

std::string RowAttributes(const std::vector<uint8_t>& cells, uint8_t row, uint8_t first,
                          uint8_t last) {
  std::string hex;
  ForEachCell(cells, row, first, last, [&](uint8_t, uint8_t a) { AppendHex(hex, a); });
  return hex;
}

// Reads the live console grid, which may have changed since an edge was last shown a frame.
std::string RowText(uint8_t row, uint8_t first, uint8_t last) {
  return RowText(TheConsole().cells, row, first, last);
}

std::string RowAttributes(uint8_t row, uint8_t first, uint8_t last) {
  return RowAttributes(TheConsole().cells, row, first, last);
}

// Shares AppendHex with RowAttributes so that the two strings compare directly: 0x1E three times
// gives "1E1E1E".
std::string AttributeRun(TextAttribute attribute, unsigned count) {
  std::string hex;
  for (unsigned i = 0; i < count; ++i) AppendHex(hex, attribute);
  return hex;
}

std::string ScreenDump() {
  std::string dump;
  // The counter is wider than the uint8_t row number, so it can pass 255 and end the loop instead
  // of wrapping to 0.
  for (unsigned row = 1; row <= TheConsole().screenRows; ++row) {
    dump += RowText(static_cast<uint8_t>(row));
    dump += '\n';
  }
  return dump;
}

std::string AttributeDump() {
  std::string dump;
  for (unsigned row = 1; row <= TheConsole().screenRows; ++row) {
    dump += RowAttributes(static_cast<uint8_t>(row));
    dump += '\n';
  }
  return dump;
}
