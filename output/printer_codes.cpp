// Printer command sets and character translation. Every byte of a command
// reaches the printer as it stands here, the zero byte that ends the Epson
// underline-off command included.
#include "output/printer_codes.h"

#include <string_view>

#include "console/glyph_table.h"
#include "manuscript/manuscript_image.h"
#include "manuscript/text_codes.h"
#include "output/output_state.h"
#include "output/printer_stream.h"

using namespace std::string_view_literals;

namespace {

constexpr uint8_t kPageLengthCommandCapacity = 8;

// In slot order: bold on/off, italic on/off, underline on/off, page length.
constexpr std::array<std::string_view, 7> kHpCodes = {
    "\x1b(s5B"sv, "\x1b(s0B"sv, "\x1b(s1S"sv, "\x1b(s0S"sv, "\x1b&dD"sv, "\x1b&d@"sv, "\x1b&lP"sv,
};
constexpr std::array<std::string_view, 7> kEpsonCodes = {
    "\x1b"
    "E"sv,
    "\x1b"
    "F"sv,
    "\x1b"
    "4"sv,
    "\x1b"
    "5"sv,
    "\x1b-\x01"sv,
    "\x1b-\x00"sv,
    "\x1b"
    "C"sv,
};

// The slot an attribute code selects.
PrinterCodeSlot SlotOf(uint8_t attributeCode) {
  switch (attributeCode) {
    case code::kBoldOn:
      return kBoldOn;
    case code::kBoldOff:
      return kBoldOff;
    case code::kItalicOn:
      return kItalicOn;
    case code::kItalicOff:
      return kItalicOff;
    case code::kUnderlineOn:
      return kUnderlineOn;
    default:
      return kUnderlineOff;
  }
}

// Below 32 the code page's glyphs are the printer's control codes (ESC starts
// its commands, BEL, FF and the rest act on it), so a glyph there, a "←" in
// the text say, goes out as the plain stand-in a terminal without UTF-8
// shows for it ("<"): the text can never change the printer's state.
char PlainStandIn(uint8_t character) {
  static const GlyphTable plain = AsciiGlyphs({});
  return plain[character].bytes[0];
}

// The single and double lines become "-" and "|", their plain corners blanks;
// tees, crossings and mixed corners go out as they are.
char LineDrawingReplacement(uint8_t character) {
  switch (character) {
    case 196:
    case 205:
      return '-';
    case 179:
    case 186:
      return '|';
    case 191:
    case 187:
    case 218:
    case 201:
    case 192:
    case 200:
    case 217:
    case 188:
      return ' ';
    default:
      return static_cast<char>(character);
  }
}

}  // namespace

void LoadPrinterCodes(PrinterKind kind) {
  OutputState& output = TheOutput();
  output.printerKind = kind;
  const auto& codes = kind == PrinterKind::kHpLaser ? kHpCodes : kEpsonCodes;
  for (size_t slot = 0; slot < codes.size(); ++slot) {
    output.printerCodeSet[slot] = Counted(codes[slot]);
    Truncate(output.printerCodeSet[slot], kPrinterCodeCapacity);
  }
  output.pageLength = kStandardPageLength;
}

std::string PrinterBytesFor(uint8_t character) {
  if (IsAttributeCode(character)) {
    return ToStdString(TheOutput().printerCodeSet[SlotOf(character)]);
  }
  if (IsHiddenTilde(character)) return {};
  const BookGlyph& glyph = BoundBookProperties().glyphs[character];
  if (glyph.character != 0) return std::string(1, glyph.standIn);
  switch (character) {
    case code::kEndOfLine:
      return "\r\n";
    case code::kTab:
      return std::string(kTabWidth, ' ');
    default:
      if (character < 32) return std::string(1, PlainStandIn(character));
      return std::string(1, LineDrawingReplacement(character));
  }
}

WriteOutcome PrintCharacter(uint8_t character) {
  const std::string bytes = PrinterBytesFor(character);
  return bytes.empty() ? WriteOutcome::kWritten : SendToPrinter(bytes);
}

CountedString PageLengthCommand(int16_t lines) {
  const CountedString& prefix = TheOutput().printerCodeSet[kPageLengthPrefix];
  CountedString command;
  if (TheOutput().printerKind == PrinterKind::kHpLaser && !prefix.empty()) {
    AppendText(command, AsView(prefix).substr(0, prefix.length - 1u));
    AppendText(command, std::to_string(lines < 0 ? -lines : lines));
    AppendChar(command, prefix[prefix.length - 1u]);
  } else {
    AppendText(command, prefix);
    AppendChar(command, static_cast<uint8_t>(lines));
  }
  Truncate(command, kPageLengthCommandCapacity);
  return command;
}
