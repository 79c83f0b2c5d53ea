// The two printer command sets, the character translation and the
// page-length command, byte for byte.
#include "output/printer_codes.h"

#include <gtest/gtest.h>

#include <string>

#include "output/captured_printer.h"
#include "output/output_state.h"
#include "output/printer_stream.h"

namespace {

using namespace std::string_literals;

// LoadPrinterCodes selects the command set that PrinterBytesFor, PageLengthCommand and
// PrintCharacter then work with, so it has to run before them. That choice is shared state that
// outlives a test, which is why each test loads the set it needs. PrintCharacter also sends the
// translated bytes to the device given to UsePrinterDevice.
struct CodeCase {
  uint8_t code;
  std::string hp;
  std::string epson;
};

TEST(PrinterCodes, AttributeCodesBecomeTheCommandsOfEachPrinter) {
  // The literals are split after "\x1b" because a hex escape would take a following E, F, 4 or 5
  // as another digit. The last one needs the s suffix to keep its closing zero byte.
  const CodeCase cases[] = {
      {6, "\x1b(s5B",
       "\x1b"
       "E"},
      {5, "\x1b(s0B",
       "\x1b"
       "F"},
      {16, "\x1b(s1S",
       "\x1b"
       "4"},
      {17, "\x1b(s0S",
       "\x1b"
       "5"},
      {3, "\x1b&dD", "\x1b-\x01"},
      {4, "\x1b&d@", "\x1b-\x00"s},
  };
  for (const CodeCase& c : cases) {
    LoadPrinterCodes(PrinterKind::kHpLaser);
    EXPECT_EQ(PrinterBytesFor(c.code), c.hp) << "code " << int(c.code);
    LoadPrinterCodes(PrinterKind::kEpsonDotMatrix);
    EXPECT_EQ(PrinterBytesFor(c.code), c.epson) << "code " << int(c.code);
  }
}

TEST(PrinterCodes, CharactersAreTranslatedForThePrinter) {
  LoadPrinterCodes(PrinterKind::kEpsonDotMatrix);
  // Single and double lines become "-" or "|" and corners become spaces, while junctions such as
  // 204 and 197 pass unchanged. Code 126 yields no bytes at all.
  const std::pair<uint8_t, std::string> cases[] = {
      {13, "\r\n"}, {9, "        "}, {196, "-"}, {205, "-"},    {179, "|"},    {186, "|"},
      {191, " "},   {187, " "},      {218, " "}, {201, " "},    {192, " "},    {200, " "},
      {217, " "},   {188, " "},      {126, ""},  {204, "\xCC"}, {197, "\xC5"}, {213, "\xD5"},
      {'a', "a"},   {12, "\x0C"},    {0, "\0"s},
  };
  for (const auto& [character, bytes] : cases) {
    EXPECT_EQ(PrinterBytesFor(character), bytes) << "character " << int(character);
  }
}

TEST(PrinterCodes, PageLengthCommandInBothForms) {
  // The HP command spells the length in decimal digits; the Epson one carries it as a single byte,
  // so 66 appears as "B". A length of 13 stays one byte 0x0D there and is not expanded to "\r\n"
  // as the character 13 is.
  const std::tuple<PrinterKind, int16_t, std::string> cases[] = {
      {PrinterKind::kHpLaser, 66, "\x1b&l66P"},
      {PrinterKind::kHpLaser, 13, "\x1b&l13P"},
      {PrinterKind::kHpLaser, 199, "\x1b&l199P"},
      {PrinterKind::kEpsonDotMatrix, 66,
       "\x1b"
       "CB"},
      {PrinterKind::kEpsonDotMatrix, 13,
       "\x1b"
       "C\x0D"},
      {PrinterKind::kEpsonDotMatrix, 199,
       "\x1b"
       "C\xC7"},
  };
  for (const auto& [kind, lines, command] : cases) {
    LoadPrinterCodes(kind);
    EXPECT_EQ(ToStdString(PageLengthCommand(lines)), command) << "length " << lines;
  }
}

TEST(PrinterCodes, LoadingACodeSetResetsThePageLength) {
  // Any value other than 66 would do; it shows that the load itself sets the length.
  TheOutput().pageLength = 20;
  LoadPrinterCodes(PrinterKind::kHpLaser);
  EXPECT_EQ(TheOutput().pageLength, 66);
}

TEST(PrinterCodes, EveryByteReachesTheDeviceUnchanged) {
  CapturedPrinter printer;
  UsePrinterDevice(&printer);
  LoadPrinterCodes(PrinterKind::kEpsonDotMatrix);
  // The "~" adds nothing, the two corners become spaces around the "-", and the return goes out as
  // two bytes.
  for (char c : std::string("\x03u\x04~\xC9\xCD\xBB\r")) {
    EXPECT_EQ(PrintCharacter(static_cast<uint8_t>(c)), WriteOutcome::kWritten);
  }
  // The device is a local object, so it is detached before it goes out of scope.
  UsePrinterDevice(nullptr);
  EXPECT_EQ(printer.bytes, "\x1b-\x01u\x1b-\x00 - \r\n"s);
}

TEST(PrinterCodes, PrintCharacterReportsAFailedWrite) {
  CapturedPrinter printer;
  // With 0 the very first write already fails, so the outcome depends on whether a character has
  // bytes to send.
  printer.writesBeforeFailure = 0;
  UsePrinterDevice(&printer);
  LoadPrinterCodes(PrinterKind::kHpLaser);
  EXPECT_EQ(PrintCharacter('a'), WriteOutcome::kFailed);
  EXPECT_EQ(PrintCharacter('~'), WriteOutcome::kWritten);  // nothing to write, nothing lost
  UsePrinterDevice(nullptr);
  EXPECT_EQ(PrintCharacter('a'), WriteOutcome::kFailed);  // no printer at all
}

}  // namespace
