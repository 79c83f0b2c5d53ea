// Direct cell writes into the grid: counted strings, attributes, blank
// rectangles, frames and centred lines; the display queries and the blink
// switch. None moves the cursor; a string that passes column 80 goes on in
// column 1 of the next row; nothing is ever written past the last cell.
#pragma once

#include <cstdint>

#include "common/counted_string.h"
#include "console/console_state.h"

using FrameStyle = uint16_t;

// The colour numbers of the PC text palette, as the operations below take
// them for a foreground (0 to 15) and a background (0 to 7).
namespace colour {
inline constexpr uint8_t kBlack = 0;
inline constexpr uint8_t kBlue = 1;
inline constexpr uint8_t kGreen = 2;
inline constexpr uint8_t kCyan = 3;
inline constexpr uint8_t kRed = 4;
inline constexpr uint8_t kMagenta = 5;
inline constexpr uint8_t kBrown = 6;
inline constexpr uint8_t kLightGrey = 7;
inline constexpr uint8_t kDarkGrey = 8;
inline constexpr uint8_t kLightBlue = 9;
inline constexpr uint8_t kLightGreen = 10;
inline constexpr uint8_t kLightCyan = 11;
inline constexpr uint8_t kLightRed = 12;
inline constexpr uint8_t kLightMagenta = 13;
inline constexpr uint8_t kYellow = 14;
inline constexpr uint8_t kWhite = 15;
}  // namespace colour

void PutText(uint8_t column, uint8_t row, TextAttribute attribute, const CountedString& text);
void PutChars(uint8_t column, uint8_t row, const CountedString& text);
void PutAttributes(uint8_t column, uint8_t row, TextAttribute attribute, uint16_t count);

TextAttribute MakeAttribute(uint8_t foreground, uint8_t background);
void PutTextColours(uint8_t column, uint8_t row, uint8_t foreground, uint8_t background,
                    const CountedString& text);
void PutTextCentred(uint8_t firstColumn, uint8_t lastColumn, uint8_t row, uint8_t foreground,
                    uint8_t background, const CountedString& text);
// Lowers the length so that text starting at `column` ends by column 80.
void CutAtRightEdge(CountedString& text, uint8_t column);
// `text` centred between the two columns in `attribute`, cut at column 80.
void WriteCentred(uint8_t leftColumn, uint8_t rightColumn, uint8_t row, TextAttribute attribute,
                  const CountedString& text);
void ColourBlock(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, uint8_t foreground,
                 uint8_t background);
void ClearBlock(int16_t left, int16_t top, int16_t right, int16_t bottom, uint8_t foreground,
                uint8_t background);
void DrawFrame(int16_t left, int16_t top, int16_t right, int16_t bottom, uint8_t foreground,
               uint8_t background, FrameStyle style);
void DrawPanel(int16_t left, int16_t top, int16_t right, int16_t bottom, uint8_t foreground,
               uint8_t background, FrameStyle style);

CountedString RepeatChar(uint8_t count, uint8_t character);
CountedString FillString(uint8_t character, uint8_t count);

uint8_t GetVideoMode();  // 3 colour text, 7 monochrome
bool IsColourDisplay();
uint8_t ClassifyDisplay();
void DisableBlink(uint8_t videoType);
void EnableBlink(uint8_t videoType);
