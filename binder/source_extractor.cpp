// The extractor writes every setting explicitly, defaults included, so that
// the source says everything the image holds.
#include "binder/source_extractor.h"

#include <string_view>
#include <vector>

#include "binder/cp437_conversion.h"
#include "binder/line_storage.h"
#include "common/cp437.h"
#include "manuscript/line_expansion.h"

namespace {

// The inline code that writes an attribute code or "~", or null.
const char* NamedCodeFor(uint8_t byte) {
  switch (byte) {
    case code::kBoldOn:
      return "{b}";
    case code::kBoldOff:
      return "{/b}";
    case code::kItalicOn:
      return "{i}";
    case code::kItalicOff:
      return "{/i}";
    case code::kUnderlineOn:
      return "{u}";
    case code::kUnderlineOff:
      return "{/u}";
    case code::kHidden:
      return "{~}";
    default:
      return nullptr;
  }
}

std::string RawByte(uint8_t byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return std::string("{x") + kHex[byte >> 4] + kHex[byte & 15] + "}";
}

std::string CharacterOf(uint8_t byte) {
  if (const char* named = NamedCodeFor(byte)) return named;
  if (byte == '{') return "{{";
  if (byte == code::kTab) return "\t";
  // The glyph only when reading it back gives this very byte: not for byte
  // 0 (a blank, read back as 32) nor 255 (a no-break space, read as 32).
  char32_t glyph = kCp437ToUnicode[byte];
  CharacterConversion back = ConvertCharacter(glyph);
  if (back.form == CharacterForm::kByte && back.bytes == std::string(1, char(byte))) {
    return EncodeUtf8(glyph);
  }
  return RawByte(byte);
}

std::string Directive(std::string_view name, const std::string& argument) {
  std::string line = "@" + std::string(name);
  if (!argument.empty()) line += " " + argument;
  return line + "\n";
}

std::string TextDirective(std::string_view name, const CountedString& text) {
  return Directive(name, SourceTextOf({text.begin(), text.end()}, false));
}

std::string SettingsOf(ManuscriptHeader h) {
  static constexpr const char* kOutputs[] = {"none", "print", "file", "both"};
  std::string out = TextDirective("title", h.title());
  out += Directive("margin", std::to_string(h.leftMargin()));
  out += Directive("scheme", std::to_string(h.schemeNumber()));
  out += Directive("menu-style", std::to_string(h.menuStyle()));
  for (unsigned k = 1; k <= h.headingCount(); ++k)
    out += TextDirective("heading", h.headingLine(k));
  for (unsigned k = 1; k <= h.infoCount(); ++k) out += TextDirective("info", h.infoLine(k));
  // Any value above 3 offers neither command, as "none" does.
  out += Directive("output", kOutputs[h.outputPermissions() <= 3 ? h.outputPermissions() : 0]);
  out += Directive("compressed", h.compressed() ? "yes" : "no");
  return out;
}

std::span<const uint8_t> StoredLine(const ManuscriptImage& image, unsigned n) {
  ManuscriptHeader header{const_cast<uint8_t*>(image.bytes.data())};
  const uint8_t* block = TextBlockOf(image);
  const uint8_t* start = block + header.lineOffset(n);
  const uint8_t* end = start;
  while (*end != code::kEndOfLine) ++end;
  return {start, end};
}

}  // namespace

std::string SourceTextOf(std::span<const uint8_t> bytes, bool textLine) {
  std::string out;
  if (textLine && !bytes.empty() && bytes[0] == '@') out += '@';
  for (uint8_t byte : bytes) out += CharacterOf(byte);
  return out;
}

std::string ExtractSource(const ManuscriptImage& image) {
  ManuscriptHeader header{const_cast<uint8_t*>(image.bytes.data())};
  std::string out = SettingsOf(header);
  unsigned section = 1;
  for (unsigned n = 1; n <= header.lineCount(); ++n) {
    while (section <= header.sectionCount() && header.sectionFirstLine(section) == n) {
      CountedString title =
          section <= header.menuCount() ? header.menuTitle(section) : CountedString{};
      out += TextDirective("section", title);
      ++section;
    }
    std::vector<uint8_t> plain = RecoverLine(StoredLine(image, n), header.compressed() != 0);
    out += SourceTextOf(plain, true) + "\n";
  }
  return out;
}
