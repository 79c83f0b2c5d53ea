// The two printer command sets (HP PCL for laser printers, Epson ESC/P for
// dot-matrix printers), the translation of an expanded line's characters
// into printer bytes, and the page-length command.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/counted_string.h"
#include "output/watched_write.h"

enum class PrinterKind : uint8_t { kHpLaser, kEpsonDotMatrix };

// The slots of a PrinterCodeSet, in their order.
enum PrinterCodeSlot : uint8_t {
  kBoldOn,
  kBoldOff,
  kItalicOn,
  kItalicOff,
  kUnderlineOn,
  kUnderlineOff,
  kPageLengthPrefix,
};

inline constexpr uint8_t kPrinterCodeCapacity = 7;

using PrinterCodeSet = std::array<CountedString, 7>;

// Lines per printed page until the user answers otherwise.
inline constexpr int16_t kStandardPageLength = 66;

// Fills the code set in force (TheOutput().printerCodeSet) for `kind`, keeps
// the kind and sets the page length to kStandardPageLength.
void LoadPrinterCodes(PrinterKind kind);

// The printer bytes for one character of an expanded line; 13 ends the line.
// A glyph below 32 (other than the attribute codes, the tab and the line end)
// and a glyph of the book's own go out as their one-character plain
// stand-ins; a hidden "~" goes out as nothing.
std::string PrinterBytesFor(uint8_t character);

// Sends one character of an expanded line to the PrinterStream, translated.
WriteOutcome PrintCharacter(uint8_t character);

// The page-length command for `lines` with the loaded code set: HP gives the
// number in decimal before the prefix's last byte, Epson one byte after it.
CountedString PageLengthCommand(int16_t lines);
