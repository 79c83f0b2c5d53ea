// Direct cell writes into the grid and the display queries. Strings run on
// in row order past column 80; every run is clipped to the grid first, so a
// write that would leave the grid loses only its off-grid cells.
#include "console/screen_writer.h"

#include <algorithm>
#include <array>

#include "console/cell_run.h"

namespace {

constexpr uint8_t kBlank = ' ';

// Either pointer may be null, and that half of each cell then keeps what it holds: PutChars leaves
// the colours, PutAttributes the characters.
void WriteCells(int column, int row, const uint8_t* chars, size_t length, const uint8_t* attr) {
  CellRun run = ClipRun(column, row, length);
  uint8_t* cells = ScreenBase();
  for (size_t i = 0; i < run.count; ++i) {
    size_t offset = CellOffset(run.firstCell + i);
    // A run that begins off the grid loses its leading cells, so the source index starts at
    // run.skipped to keep each character in the cell it would have had unclipped.
    if (chars) cells[offset] = chars[run.skipped + i];
    if (attr) cells[offset + 1] = *attr;
  }
}

void PutTextAt(int column, int row, TextAttribute attribute, const CountedString& text) {
  WriteCells(column, row, text.chars.data(), text.length, &attribute);
}

void PutCharAt(int column, int row, TextAttribute attribute, uint8_t character) {
  WriteCells(column, row, &character, 1, &attribute);
}

// The column where `length` characters stand centred between two columns;
// the first column where they do not fit.
int CentredStart(uint8_t firstColumn, uint8_t lastColumn, int length) {
  // Both columns count, so 1 to 80 is 80 wide: 10 characters start at 1 + 70 / 2 = 36. With 11 the
  // halved 69 rounds down to 34, and the odd blank falls on the right.
  const int width = lastColumn - firstColumn + 1;
  return length < width ? firstColumn + (width - length) / 2 : firstColumn;
}

// Cuts by length alone, at one row's worth of characters; a line break in the text is not looked
// for.
CountedString FirstLine(const CountedString& text) {
  CountedString cut = text;
  Truncate(cut, kScreenColumns);
  return cut;
}

// RepeatChar for a width that may be negative or above 255.
CountedString RepeatForWidth(int width, uint8_t character) {
  if (width <= 0) return {};
  // The limit comes before the cast because 256 would otherwise wrap to 0. RepeatChar then turns a
  // count wider than the screen into a single character.
  return RepeatChar(static_cast<uint8_t>(std::min(width, 255)), character);
}

struct FrameChars {
  uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

FrameChars FrameCharsFor(FrameStyle style) {
  static constexpr std::array<FrameChars, 5> kStyles = {{
      {0x20, 0x20, 0x20, 0x20, 0x20, 0x20},
      {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3},
      {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA},
      {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA},
      {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3},
  }};
  // Styles 0 to 4 pick a row of the table. A larger one supplies its low byte for all six parts,
  // so 0x0104 draws with character 4 while plain 4 is a table style.
  if (style < kStyles.size()) return kStyles[style];
  uint8_t c = static_cast<uint8_t>(style & 0xFF);
  return {c, c, c, c, c, c};
}

}  // namespace

void PutText(uint8_t column, uint8_t row, TextAttribute attribute, const CountedString& text) {
  PutTextAt(column, row, attribute, text);
}

void PutChars(uint8_t column, uint8_t row, const CountedString& text) {
  WriteCells(column, row, text.chars.data(), text.length, nullptr);
}

void PutAttributes(uint8_t column, uint8_t row, TextAttribute attribute, uint16_t count) {
  WriteCells(column, row, nullptr, count, &attribute);
}

TextAttribute MakeAttribute(uint8_t foreground, uint8_t background) {
  // The background takes the high four bits: 15 on 1 gives 0x1F. Nothing is masked, so a
  // foreground above 15 would alter the background.
  return static_cast<TextAttribute>((background << 4) | foreground);
}

void PutTextColours(uint8_t column, uint8_t row, uint8_t foreground, uint8_t background,
                    const CountedString& text) {
  PutText(column, row, MakeAttribute(foreground, background), FirstLine(text));
}

void PutTextCentred(uint8_t firstColumn, uint8_t lastColumn, uint8_t row, uint8_t foreground,
                    uint8_t background, const CountedString& text) {
  // Cut before centring, so the start column is worked out from the length really written.
  CountedString line = FirstLine(text);
  PutTextAt(CentredStart(firstColumn, lastColumn, line.length), row,
            MakeAttribute(foreground, background), line);
}

void CutAtRightEdge(CountedString& text, uint8_t column) {
  // Column 71 leaves 10 characters, 71 to 80. A column beyond the screen counts as the last one,
  // which keeps the subtraction from going below 1.
  Truncate(text,
           static_cast<uint8_t>(kScreenColumns + 1 - std::min<unsigned>(column, kScreenColumns)));
}

void WriteCentred(uint8_t leftColumn, uint8_t rightColumn, uint8_t row, TextAttribute attribute,
                  const CountedString& text) {
  // Centred on the full length, then cut: a text too long for the columns starts at leftColumn and
  // may pass rightColumn, but does not run on into the next row.
  const int start = CentredStart(leftColumn, rightColumn, text.length);
  CountedString shown = text;
  CutAtRightEdge(shown, static_cast<uint8_t>(start));
  PutText(static_cast<uint8_t>(start), row, attribute, shown);
}

void ColourBlock(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, uint8_t foreground,
                 uint8_t background) {
  if (right < left) return;  // no columns: nothing, not a wrapped-around count
  TextAttribute attribute = MakeAttribute(foreground, background);
  // An int counter, since a uint8_t one could never pass a bottom of 255 and the loop would not
  // end.
  for (int row = top; row <= bottom; ++row) {
    WriteCells(left, row, nullptr, size_t{right} - left + 1u, &attribute);
  }
}

void ClearBlock(int16_t left, int16_t top, int16_t right, int16_t bottom, uint8_t foreground,
                uint8_t background) {
  // Without this limit a row's blanks would run on into the start of the next row.
  right = std::min<int16_t>(right, kScreenColumns);
  CountedString blanks = RepeatForWidth(right - left + 1, kBlank);
  TextAttribute attribute = MakeAttribute(foreground, background);
  for (int row = top; row <= bottom; ++row) PutTextAt(left, row, attribute, blanks);
}

void DrawFrame(int16_t left, int16_t top, int16_t right, int16_t bottom, uint8_t foreground,
               uint8_t background, FrameStyle style) {
  FrameChars frame = FrameCharsFor(style);
  TextAttribute attribute = MakeAttribute(foreground, background);
  // A frame narrower than two columns has no room for horizontal lines.
  CountedString line = RepeatForWidth(right - left - 1, frame.horizontal);
  // Corners and lines go in order, later writes winning: with top equal to bottom, the bottom edge
  // is what stays. Cells inside the frame are not touched.
  PutCharAt(left, top, attribute, frame.topLeft);
  PutTextAt(left + 1, top, attribute, line);
  PutCharAt(right, top, attribute, frame.topRight);
  for (int row = top + 1; row <= bottom - 1; ++row) {
    PutCharAt(left, row, attribute, frame.vertical);
    PutCharAt(right, row, attribute, frame.vertical);
  }
  PutCharAt(left, bottom, attribute, frame.bottomLeft);
  PutTextAt(left + 1, bottom, attribute, line);
  PutCharAt(right, bottom, attribute, frame.bottomRight);
}

void DrawPanel(int16_t left, int16_t top, int16_t right, int16_t bottom, uint8_t foreground,
               uint8_t background, FrameStyle style) {
  // Blanks go first because they would wipe the frame. The frame stands one column in on each
  // side: a panel from 10 to 30 has its frame at 11 and 29, with a blank margin outside it.
  ClearBlock(left, top, right, bottom, foreground, background);
  DrawFrame(static_cast<int16_t>(left + 1), top, static_cast<int16_t>(right - 1), bottom,
            foreground, background, style);
}

CountedString RepeatChar(uint8_t count, uint8_t character) {
  // A count above the screen width falls back to one character, not to a full row; FillString
  // itself has no such limit.
  if (count > kScreenColumns) count = 1;
  return FillString(character, count);
}

CountedString FillString(uint8_t character, uint8_t count) {
  CountedString s;
  s.length = count;
  std::fill_n(s.chars.begin(), count, character);
  return s;
}

uint8_t GetVideoMode() {
  // StartKeyboardService compares this with 7 to choose the line editor's monochrome look.
  return TheConsole().colourDisplay ? 3 : 7;
}

bool IsColourDisplay() {
  return TheConsole().colourDisplay;
}

// Every terminal we present on can show sixteen background colours: a colour
// display is always of the best kind.
uint8_t ClassifyDisplay() {
  return IsColourDisplay() ? 3 : 1;
}

// Acts on types 2 and 3 only, so the 1 that ClassifyDisplay gives for a monochrome display leaves
// the flag as it was.
void DisableBlink(uint8_t videoType) {
  if (videoType == 2 || videoType == 3) TheConsole().blinkEnabled = false;
}

void EnableBlink(uint8_t videoType) {
  if (videoType == 2 || videoType == 3) TheConsole().blinkEnabled = true;
}
