// The two printer command sets, the character translation and the
// page-length command, byte for byte.
#include "output/printer_codes.h"

#include <gtest/gtest.h>

#include <string>

#include "manuscript/manuscript_image.h"
#include "manuscript/text_codes.h"
#include "output/output_state.h"
#include "output/printer_stream.h"
#include "tests/support/captured_printer.h"

namespace {

using namespace std::string_literals;

// One attribute code with the command each printer must receive for it. The codes are written in
// decimal in the cases, so 16 and 17 are the bytes 0x10 and 0x11.
struct CodeCase {
  uint8_t code;
  std::string hp;
  std::string epson;
};

TEST(PrinterCodes, AttributeCodesBecomeTheCommandsOfEachPrinter) {
  // The literals are split after \x1b where the next character is also a hex digit, since the
  // escape would otherwise swallow it. The last one needs the s suffix: built from a plain
  // literal, the string would end before its zero byte.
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
  // Single and double box lines both become a dash or a bar and their corners a blank, while 204,
  // 197 and 213 pass through as they are.
  const std::pair<uint8_t, std::string> cases[] = {
      {13, "\r\n"}, {9, "        "}, {196, "-"}, {205, "-"},    {179, "|"},    {186, "|"},
      {191, " "},   {187, " "},      {218, " "}, {201, " "},    {192, " "},    {200, " "},
      {217, " "},   {188, " "},      {126, ""},  {204, "\xCC"}, {197, "\xC5"}, {213, "\xD5"},
      {'a', "a"},   {12, "f"},       {0, " "},
  };
  for (const auto& [character, bytes] : cases) {
    EXPECT_EQ(PrinterBytesFor(character), bytes) << "character " << int(character);
  }
}

TEST(PrinterCodes, PageLengthCommandInBothForms) {
  // The first form spells the length in decimal digits, the second sends it as one byte: 66 is B
  // and 199 is 0xC7. Length 13 shows that this byte is not run through the character translation,
  // which would make it a carriage return and a line feed.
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
  for (char c : std::string("\x03u\x04~\xC9\xCD\xBB\r")) {
    EXPECT_EQ(PrintCharacter(static_cast<uint8_t>(c)), WriteOutcome::kWritten);
  }
  // The device was given as a pointer to the local printer, so it is detached before that object
  // goes out of scope.
  UsePrinterDevice(nullptr);
  EXPECT_EQ(printer.bytes, "\x1b-\x01u\x1b-\x00 - \r\n"s);
}

// No byte of the text can start a printer command: the glyphs of the low
// bytes go out as their plain stand-ins, and so do the book's own glyphs; a
// book that shows its tildes prints them.
TEST(PrinterCodes, TheTextNeverSendsAControlCode) {
  BookProperties book;
  book.tildesShown = true;
  book.glyphs[2] = {U'ń', 'n', {'n'}};
  ManuscriptImage image{};
  BindManuscript(image, kFragmentTable, book);
  const struct {
    uint8_t character;
    std::string printed;
  } cases[] = {
      {27, "<"}, {7, "."},   {26, ">"},  {12, "f"},      {1, "o"},     {0, " "},
      {2, "n"},  {'~', "~"}, {'A', "A"}, {0x82, "\x82"}, {13, "\r\n"},
  };
  for (PrinterKind kind : {PrinterKind::kHpLaser, PrinterKind::kEpsonDotMatrix}) {
    LoadPrinterCodes(kind);
    for (const auto& c : cases) {
      EXPECT_EQ(PrinterBytesFor(c.character), c.printed) << int(c.character);
    }
  }
  for (unsigned b = 0; b < 256; ++b) {
    const auto byte = static_cast<uint8_t>(b);
    // Attribute codes are left out because their commands do begin with an escape byte, and the
    // end of line below because it gives a carriage return and a line feed.
    if (IsAttributeCode(byte)) continue;
    const std::string out = PrinterBytesFor(byte);
    if (byte == code::kEndOfLine) continue;
    for (char c : out) EXPECT_GE(static_cast<uint8_t>(c), 32) << b;
  }
  // Later tests share the binding, so the book's properties are taken out again; the tilde
  // printing as nothing confirms it.
  BindImage(image);
  EXPECT_EQ(PrinterBytesFor('~'), "");
}

TEST(PrinterCodes, PrintCharacterReportsAFailedWrite) {
  CapturedPrinter printer;
  printer.writesBeforeFailure = 0;
  UsePrinterDevice(&printer);
  LoadPrinterCodes(PrinterKind::kHpLaser);
  EXPECT_EQ(PrintCharacter('a'), WriteOutcome::kFailed);
  EXPECT_EQ(PrintCharacter('~'), WriteOutcome::kWritten);  // nothing to write, nothing lost
  UsePrinterDevice(nullptr);
  EXPECT_EQ(PrintCharacter('a'), WriteOutcome::kFailed);  // no printer at all
}

}  // namespace
