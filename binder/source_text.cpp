// A small scanner over one line of UTF-8 source text. Inline codes are read
// first ("{" always starts one), then characters one at a time.
#include "binder/source_text.h"

#include <array>
#include <optional>
#include <string>

#include "binder/book_characters.h"
#include "binder/bound_source.h"
#include "binder/cp437_conversion.h"
#include "binder/transliteration.h"
#include "common/terminal_quoting.h"

namespace {

struct NamedCode {
  std::string_view name;
  uint8_t byte;
};

// Names are matched exactly, so {B} is not {b} and ends in the unknown-code error. Writing {~}
// goes through this table and appends 126 without meeting the "~" warnings in AppendCharacter.
constexpr std::array<NamedCode, 7> kNamedCodes = {{
    {"b", 6},
    {"/b", 5},
    {"i", 16},
    {"/i", 17},
    {"u", 3},
    {"/u", 4},
    {"~", 126},
}};

constexpr uint8_t kStandIn = '?';

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Two hex digits after "x": the raw byte of {xHH}, or -1.
int RawByteCode(std::string_view name) {
  // Exactly three characters are needed: "x1F" gives 1 * 16 + 15 = 31, while "x5" and "x012" give
  // -1 and end up as unknown codes.
  if (name.size() != 3 || (name[0] != 'x' && name[0] != 'X')) return -1;
  int high = HexDigit(name[1]), low = HexDigit(name[2]);
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// Characters (not bytes) in a stretch of UTF-8 text: its width in columns.
unsigned CharacterCount(std::string_view text) {
  unsigned count = 0;
  // Continuation bytes have the top bits 10 and are not counted, so "é" (C3 A9) is one column.
  for (char c : text) count += (static_cast<uint8_t>(c) & 0xC0) != 0x80;
  return count;
}

// How a character is named in a message: itself, then its code point; only
// its code point when a terminal would act on it.
std::string Shown(char32_t c) {
  if (IsTerminalControl(c)) return CharacterName(c);
  return "\"" + EncodeUtf8(c) + "\" (" + CharacterName(c) + ")";
}

class TextScanner {
 public:
  TextScanner(std::string_view text, unsigned line, unsigned column, TextKind kind,
              Diagnostics& diagnostics, const ConversionOptions& options)
      : text_(text),
        line_(line),
        column_(column),
        kind_(kind),
        diagnostics_(diagnostics),
        options_(options) {}

  ConvertedText Run() {
    while (at_ < text_.size()) {
      if (text_[at_] == '{' && kind_ != TextKind::kMarkdown) {
        ScanInlineCode();
      } else {
        ScanCharacter();
      }
    }
    return std::move(out_);
  }

 private:
  void Append(uint8_t byte) {
    out_.bytes.push_back(byte);
    out_.columns.push_back(column_);
    if (byte < 32 && options_.characters != nullptr) {
      options_.characters->NoteStoredByte(byte, {line_, column_});
    }
  }

  void Error(std::string message) { diagnostics_.Error({line_, column_}, std::move(message)); }

  void Advance(size_t bytes) {
    // Must come before at_ moves, since the characters to count start at at_.
    column_ += CharacterCount(text_.substr(at_, bytes));
    at_ += bytes;
  }

  void ScanInlineCode() {
    if (at_ + 1 < text_.size() && text_[at_ + 1] == '{') {
      Append('{');
      Advance(2);
      return;
    }
    size_t close = text_.find('}', at_ + 1);
    if (close == std::string_view::npos) {
      Error("\"{\" starts an inline code that is never closed (write {{ for a literal {)");
      Append('{');
      // Only the brace is consumed, so the rest of the line is scanned as ordinary text and its
      // own faults are still found.
      Advance(1);
      return;
    }
    std::string_view name = text_.substr(at_ + 1, close - at_ - 1);
    AppendInlineCode(name);
    // Covers both braces: for "{x1F}" at column 5, close - at_ + 1 is 5, so the next character is
    // at column 10 although one byte was appended.
    Advance(close - at_ + 1);
  }

  void AppendInlineCode(std::string_view name) {
    for (const NamedCode& code : kNamedCodes) {
      if (code.name == name) return Append(code.byte);
    }
    int raw = RawByteCode(name);
    if (raw == 13) {
      Error("{" + std::string(name) + "} is the line end, which no line can hold");
      return Append(kStandIn);
    }
    // Any other value, zero included, is stored as it is without going through ConvertCharacter,
    // so {x03} gives the same byte as {u}.
    if (raw >= 0) return Append(static_cast<uint8_t>(raw));
    Error("unknown inline code {" + std::string(name) + "} (write {{ for a literal {)");
    // Counted as its own text, so that size figures stay close.
    Append('{');
    for (char c : name) Append(static_cast<uint8_t>(c));
    Append('}');
  }

  void ScanCharacter() {
    DecodedCharacter decoded = DecodeUtf8(text_, at_);
    if (!decoded.valid) {
      Error("invalid UTF-8 byte sequence");
      Append(kStandIn);
      Advance(1);
      return;
    }
    const size_t marks = CombiningMarksAfter(text_, at_ + decoded.length);
    if (marks > 0) {
      if (char32_t composed = ComposedCharacter(text_.substr(at_, decoded.length + marks))) {
        AppendCharacter(composed);
        Advance(decoded.length + marks);
        return;
      }
    }
    AppendCharacter(decoded.value);
    Advance(decoded.length);
  }

  void AppendCharacter(char32_t c) {
    if (c == U'\t') return Append(9);
    if (c == U'\r') {
      Error("a carriage return inside a line (lines end in LF or CR LF)");
      return Append(kStandIn);
    }
    if (c == U'~' && kind_ == TextKind::kTextLine && !options_.tildesShown) {
      diagnostics_.Warning({line_, column_},
                           "a literal \"~\" is never shown, written or printed (write {~} to "
                           "hide it without this warning, or @tildes shown to show every \"~\")");
    }
    CharacterConversion conversion = ConvertCharacter(c);
    switch (conversion.form) {
      case CharacterForm::kByte:
        return Append(static_cast<uint8_t>(conversion.bytes[0]));
      case CharacterForm::kPlainForm:
        ++out_.plainForms;
        for (char b : conversion.bytes) Append(static_cast<uint8_t>(b));
        return;
      case CharacterForm::kStoredCode: {
        // Its own byte is a code, but another byte may carry it.
        if (options_.characters != nullptr) return AppendBeyondCodePage(c);
        uint8_t byte = static_cast<uint8_t>(conversion.bytes[0]);
        Error(Shown(c) + " is byte " + std::to_string(byte) +
              " of code page 437, which stored text reads as " + StoredCodeName(byte) +
              ", so it can never be shown");
        return Append(kStandIn);
      }
      case CharacterForm::kNoForm:
        if (options_.transliterate && AppendTransliterated(c)) return;
        return AppendBeyondCodePage(c);
    }
  }

  // A character beyond the code page: its byte when it travels as one of the
  // book's own glyphs, else its stand-in, counted for the book's warnings.
  // A control character is no text an author writes: an error, as it is
  // outside a book (a setting given on the command line).
  void AppendBeyondCodePage(char32_t c) {
    BookCharacters* characters = options_.characters;
    // A form feed, a page break in older texts, is left out with a warning.
    const bool control = (c < 0x20 && c != U'\f') || (c >= 0x7F && c <= 0x9F);
    if (characters == nullptr || control) {
      Error(Shown(c) + " has no form in code page 437" +
            (options_.transliterate ? " and no transliteration" : ""));
      return Append(kStandIn);
    }
    characters->Count(c, {line_, column_});
    auto glyph = characters->bytes.find(c);
    if (glyph != characters->bytes.end()) return Append(glyph->second);
    for (char b : characters->StandInOf(c)) Append(static_cast<uint8_t>(b));
  }

  // The transliterated form, when it has one and each of its characters is a
  // plain byte of the code page.
  bool AppendTransliterated(char32_t c) {
    std::optional<std::string> form = TransliteratedForm(c);
    if (!form) return false;
    // Collected here first, so that a form rejected halfway leaves out_ untouched. An empty form
    // is a success: it is counted but adds no byte.
    std::string bytes;
    for (char ascii : *form) {
      CharacterConversion conversion = ConvertCharacter(static_cast<uint8_t>(ascii));
      if (conversion.form != CharacterForm::kByte) return false;
      bytes += conversion.bytes;
    }
    ++out_.transliterated;
    for (char b : bytes) Append(static_cast<uint8_t>(b));
    return true;
  }

  std::string_view text_;
  size_t at_ = 0;
  unsigned line_;
  unsigned column_;
  TextKind kind_;
  Diagnostics& diagnostics_;
  const ConversionOptions& options_;
  ConvertedText out_;
};

}  // namespace

ConvertedText ConvertSourceText(std::string_view text, unsigned line, unsigned firstColumn,
                                TextKind kind, Diagnostics& diagnostics,
                                const ConversionOptions& options) {
  return TextScanner(text, line, firstColumn, kind, diagnostics, options).Run();
}

void CountConversions(const ConvertedText& text, CharacterCounts& counts) {
  counts.plainForms += text.plainForms;
  counts.transliterated += text.transliterated;
}

unsigned ColumnOf(const ConvertedText& text, size_t index, unsigned endColumn) {
  // With three bytes, index 3 or more gives endColumn, so a limit hit at the very end still has a
  // place to report.
  return index < text.columns.size() ? text.columns[index] : endColumn;
}
