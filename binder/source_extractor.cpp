// The extractor writes every setting explicitly, defaults included, so that
// the source says everything the image holds.
#include "binder/source_extractor.h"

#include <string_view>
#include <vector>

#include "binder/bound_source.h"
#include "binder/cp437_conversion.h"
#include "binder/line_storage.h"
#include "binder/paragraph_fill.h"
#include "common/cp437.h"
#include "manuscript/image_validation.h"
#include "manuscript/manuscript_image.h"
#include "manuscript/text_codes.h"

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

std::string CharacterOf(uint8_t byte, const BookProperties& book) {
  if (book.glyphs[byte].character != 0) return EncodeUtf8(book.glyphs[byte].character);
  if (byte == code::kHidden && book.tildesShown) return "~";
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

std::string TextDirective(std::string_view name, const CountedString& text,
                          const BookProperties& book) {
  return Directive(name, SourceTextOf({text.begin(), text.end()}, false, book));
}

std::string SettingsOf(ManuscriptHeader h, const BookProperties& book) {
  // Indexed by the permission value, kOutputNone to kOutputBoth.
  static constexpr const char* kOutputs[] = {"none", "print", "file", "both"};
  std::string out = TextDirective("title", h.title(), book);
  out += Directive("margin", std::to_string(h.leftMargin()));
  out += Directive("scheme", std::to_string(h.schemeNumber()));
  out += Directive("menu-style", std::to_string(h.menuStyle()));
  for (unsigned k = 1; k <= h.headingCount(); ++k)
    out += TextDirective("heading", h.headingLine(k), book);
  for (unsigned k = 1; k <= h.infoCount(); ++k) out += TextDirective("info", h.infoLine(k), book);
  // Any value above 3 offers neither command, as "none" does.
  out += Directive(
      "output",
      kOutputs[h.outputPermissions() <= kOutputBoth ? h.outputPermissions() : kOutputNone]);
  out += Directive("compressed", h.compressed() ? "yes" : "no");
  if (book.tildesShown) out += Directive("tildes", "shown");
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

using std::to_string;

// The start-up check lets lines share bytes of the text block. Written out
// line by line, such an image's source could be thousands of times larger
// than the block, and binding it again could never store the same bytes, so
// it is refused: every line's bytes must fit the block once.
std::string CheckLinesFitTheBlockOnce(const ManuscriptImage& image) {
  ManuscriptHeader header{const_cast<uint8_t*>(image.bytes.data())};
  size_t total = 0;
  for (unsigned n = 1; n <= header.lineCount(); ++n) {
    total += StoredLine(image, n).size() + 1;
    if (total > layout::kTextBlockSize) return "its lines overlap in the text block";
  }
  return "";
}

std::string CheckRange(const char* field, unsigned value, const char* directive, unsigned low,
                       unsigned high) {
  if (value >= low && value <= high) return "";
  return std::string("its ") + field + " is " + to_string(value) + ", where " + directive +
         " takes " + to_string(low) + " to " + to_string(high);
}

// The settings the source directives limit more narrowly than the image can.
std::string CheckSettings(ManuscriptHeader h) {
  for (const std::string& problem : {
           CheckRange("margin", h.leftMargin(), "@margin", 0, 79),
           CheckRange("scheme", h.schemeNumber(), "@scheme", 0, 18),
           CheckRange("menu style", h.menuStyle(), "@menu-style", 1, 3),
           CheckRange("output permission", h.outputPermissions(),
                      "@output (none, print, file, both)", 0, 3),
           CheckRange("compressed flag", h.compressed(), "@compressed (no, yes)", 0, 1),
       }) {
    if (!problem.empty()) return problem;
  }
  if (h.sectionCount() > layout::kMaxMenuTitles) {
    return "it has " + to_string(h.sectionCount()) + " sections, more than the " +
           to_string(layout::kMaxMenuTitles) + " a source can have";
  }
  if (h.menuCount() != h.sectionCount()) {
    return "its menu title count is " + to_string(h.menuCount()) + " for " +
           to_string(h.sectionCount()) + " sections, where a source gives every section its title";
  }
  return "";
}

// Byte 13 ends a line, so no text of a source can hold it.
std::string CheckText(const std::string& name, const CountedString& text) {
  for (unsigned i = 0; i < text.length; ++i) {
    if (text.chars[i] == code::kEndOfLine) {
      return "its " + name + " holds byte 13 (the line end) at character " + to_string(i + 1);
    }
  }
  return "";
}

std::string CheckTexts(ManuscriptHeader h) {
  std::string problem = CheckText("title", h.title());
  for (unsigned k = 1; problem.empty() && k <= h.headingCount(); ++k) {
    problem = CheckText("heading line " + to_string(k), h.headingLine(k));
  }
  for (unsigned k = 1; problem.empty() && k <= h.infoCount(); ++k) {
    problem = CheckText("info line " + to_string(k), h.infoLine(k));
  }
  for (unsigned k = 1; problem.empty() && k <= h.menuCount(); ++k) {
    problem = CheckText("menu title " + to_string(k), h.menuTitle(k));
  }
  return problem;
}

// A source line longer than this is an error when it is bound.
std::string CheckLineLengths(const ManuscriptImage& image, const FragmentTable& table,
                             ManuscriptHeader h) {
  for (unsigned n = 1; n <= h.lineCount(); ++n) {
    std::vector<uint8_t> plain = RecoverLine(StoredLine(image, n), h.compressed() != 0, table);
    unsigned expanded = ExpandedLength(plain);
    if (expanded > kCountedStringCapacity) {
      return "its line " + to_string(n) + " expands to " + to_string(expanded) +
             " characters, more than the " + to_string(kCountedStringCapacity) + " a line can have";
    }
  }
  return "";
}

}  // namespace

std::string CheckExtractable(const ManuscriptImage& image, const FragmentTable& table) {
  ManuscriptHeader header{const_cast<uint8_t*>(image.bytes.data())};
  std::string problem = ValidateImage(image);
  if (problem.empty()) problem = ValidateFragmentTable(table);
  if (!problem.empty()) return problem;
  problem = CheckLinesFitTheBlockOnce(image);
  if (problem.empty()) problem = CheckSettings(header);
  if (problem.empty()) problem = CheckTexts(header);
  if (problem.empty()) problem = CheckLineLengths(image, table, header);
  if (!problem.empty()) problem += ", so its source could not be bound again";
  return problem;
}

std::string SourceTextOf(std::span<const uint8_t> bytes, bool textLine,
                         const BookProperties& book) {
  std::string out;
  if (textLine && !bytes.empty() && bytes[0] == '@') out += '@';
  for (uint8_t byte : bytes) out += CharacterOf(byte, book);
  return out;
}

std::string ExtractSource(const ManuscriptImage& image, const FragmentTable& table,
                          const BookProperties& book) {
  ManuscriptHeader header{const_cast<uint8_t*>(image.bytes.data())};
  std::string out = SettingsOf(header, book);
  unsigned section = 1;
  for (unsigned n = 1; n <= header.lineCount(); ++n) {
    while (section <= header.sectionCount() && header.sectionFirstLine(section) == n) {
      CountedString title =
          section <= header.menuCount() ? header.menuTitle(section) : CountedString{};
      out += TextDirective("section", title, book);
      ++section;
    }
    std::vector<uint8_t> plain = RecoverLine(StoredLine(image, n), header.compressed() != 0, table);
    out += SourceTextOf(plain, true, book) + "\n";
  }
  return out;
}
