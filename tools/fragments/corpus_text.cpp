// Preparing corpus text as manuscript lines.
#include "tools/fragments/corpus_text.h"

#include <array>
#include <fstream>
#include <iterator>

#include "common/cp437.h"

namespace {

// Turns UTF-8 text into lines of one byte per character, and reads whole files into memory.
// PrepareText cuts a text at its line feeds and hands each piece to PrepareLine, which decodes one
// character at a time, tries the plain forms first and the code page second, and puts in a filler
// byte when neither has an answer. The verse masking works apart from this, on a line given as
// bytes. No state is kept between calls.
struct PlainForm {
  char32_t character;
  std::string_view form;
};

// The typographic characters the code page lacks and the plain text they
// become (spaces, hyphens, quotes, the ellipsis).
constexpr std::array<PlainForm, 20> kPlainForms = {{
    {0x00A0, " "},  {0x2007, " "},  {0x2009, " "},  {0x202F, " "},  {0x2010, "-"},
    {0x2011, "-"},  {0x2012, "-"},  {0x2013, "-"},  {0x2212, "-"},  {0x2014, "--"},
    {0x2015, "--"}, {0x2018, "'"},  {0x2019, "'"},  {0x201A, "'"},  {0x201B, "'"},
    {0x201C, "\""}, {0x201D, "\""}, {0x201E, "\""}, {0x201F, "\""}, {0x2026, "..."},
}};

// The defaults describe a failed decode. Its length is 1, not 0, so a caller that steps on by the
// length still gets past a bad byte.
struct Decoded {
  char32_t value = 0;
  size_t length = 1;
  bool valid = false;
};

Decoded DecodeUtf8At(std::string_view text, size_t at) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[at + k]); };
  const uint8_t lead = byte(0);
  if (lead < 0x80) return {lead, 1, true};
  size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || at + length > text.size()) return {};
  // Keeps only the lead byte's value bits. For E2 80 94 the mask is 0x7F >> 3 = 0x0F, which leaves
  // 2; the next two bytes make it 0x80 and then 0x2014.
  char32_t value = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return {};
    value = (value << 6) | (byte(k) & 0x3F);
  }
  // Indexed by length, this turns away characters written with more bytes than they need: C0 80
  // decodes to 0, below the 0x80 that two bytes must reach.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return {};
  }
  return {value, length, true};
}

const PlainForm* FindPlainForm(char32_t character) {
  for (const PlainForm& entry : kPlainForms) {
    if (entry.character == character) return &entry;
  }
  return nullptr;
}

// The code page byte whose glyph is `character`, or -1 when there is none.
// Controls below 32 are taken as they are (a tab stays a tab).
int Cp437Byte(char32_t character) {
  if (character < 0x80) return static_cast<int>(character);
  for (size_t byte = 1; byte < kCp437ToUnicode.size(); ++byte) {
    if (kCp437ToUnicode[byte] == character) return static_cast<int>(byte);
  }
  return -1;
}

}  // namespace

PreparedLine PrepareLine(std::string_view utf8) {
  PreparedLine line;
  for (size_t at = 0; at < utf8.size();) {
    const Decoded decoded = DecodeUtf8At(utf8, at);
    at += decoded.length;
    // A plain form skips the storedPlain test below, so a curly quote alone does not keep a line
    // from being encoded.
    if (const PlainForm* plain = decoded.valid ? FindPlainForm(decoded.value) : nullptr) {
      line.bytes += plain->form;
      continue;
    }
    const int byte = decoded.valid ? Cp437Byte(decoded.value) : -1;
    // A character with no byte of its own still takes one place in the line.
    line.bytes += static_cast<char>(byte < 0 ? 0xFE : byte);
    if (byte < 0 || byte >= 0x80) line.storedPlain = true;
  }
  if (!line.bytes.empty() && line.bytes[0] == 1) line.storedPlain = true;
  return line;
}

std::vector<PreparedLine> PrepareText(std::string_view utf8) {
  std::vector<PreparedLine> lines;
  size_t start = 0;
  // A line feed at the very end starts no further line: "a\n" gives one line, while "a\n\nb" gives
  // three, the middle one empty.
  while (start < utf8.size()) {
    size_t end = utf8.find('\n', start);
    const size_t next = end == std::string_view::npos ? utf8.size() : end + 1;
    if (end == std::string_view::npos) end = utf8.size();
    if (end > start && utf8[end - 1] == '\r') --end;
    lines.push_back(PrepareLine(utf8.substr(start, end - start)));
    start = next;
  }
  return lines;
}

std::string ReadWholeFile(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ok = false;
    return {};
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An empty file also gives an empty string, but with ok true, so failure shows only in ok.
  ok = !in.bad();
  return text;
}

std::string WithVerseBookMasked(const std::string& line) {
  const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  size_t at = 0;
  while (at < line.size() && isLetter(line[at])) ++at;
  const size_t nameLength = at;
  const size_t chapterStart = at;
  while (at < line.size() && isDigit(line[at])) ++at;
  const bool hasChapter = at > chapterStart;
  const bool hasVerse = at + 1 < line.size() && line[at] == ':' && isDigit(line[at + 1]);
  if (nameLength == 0 || !hasChapter || !hasVerse) return line;
  // One "~" per letter keeps the line's length: "Psa23:1" becomes "~~~23:1".
  return std::string(nameLength, '~') + line.substr(nameLength);
}
