// The one place that tells the two source formats apart.
#include "binder/book_source.h"

#include <unistd.h>

#include <algorithm>

#include "binder/book_characters.h"
#include "binder/file_access.h"
#include "binder/markdown_reader.h"
#include "binder/source_parser.h"

std::string SourceName(const std::string& path) {
  return path == "-" ? "<stdin>" : path;
}

ReadOutcome ReadSourceBytes(const std::string& path, size_t limit, std::vector<uint8_t>& bytes,
                            std::string& error) {
  if (path != "-") return ReadWholeFile(path, limit, bytes, error);
  return ReadWholeStream(STDIN_FILENO, "standard input", limit, bytes, error);
}

namespace {

BoundSource ReadInFormat(std::string_view text, SourceKind kind, const SourceOptions& options,
                         Diagnostics& diagnostics, std::string_view path) {
  if (kind == SourceKind::kMarkdown) return ReadMarkdown(text, diagnostics, options, path);
  return ParseSource(text, diagnostics, options);
}

// Only a byte outside printable ASCII can start a character beyond the code page.
bool MayHoldCharactersBeyondCodePage(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    auto b = static_cast<uint8_t>(c);
    return b >= 0x7F || (b < 0x20 && b != '\t' && b != '\n' && b != '\r');
  });
}

void KeepGlyphFigures(const BookCharacters& characters, BoundSource& source) {
  source.ownGlyphs = static_cast<unsigned>(characters.bytes.size());
  source.standIns = static_cast<unsigned>(characters.uses.size() - characters.bytes.size());
  source.freeBytes = characters.freeBytes;
}

}  // namespace

BoundSource ReadBookSource(std::string_view text, SourceKind kind, const SourceOptions& options,
                           Diagnostics& diagnostics, std::string_view path) {
  BookCharacters characters;
  SourceOptions counted = options;
  counted.characters = &characters;
  if (!MayHoldCharactersBeyondCodePage(text)) {
    BoundSource source = ReadInFormat(text, kind, counted, diagnostics, path);
    ChooseBookGlyphs(source, characters, source.glyphs);
    KeepGlyphFigures(characters, source);
    WarnAboutCharacters(characters, OffersSendToFile(source.outputPermissions), diagnostics);
    return source;
  }
  // The first reading stores every such character as its stand-in and
  // counts them; the bytes it leaves unused carry them in the second.
  Diagnostics first;
  BoundSource source = ReadInFormat(text, kind, counted, first, path);
  BookGlyphs glyphs;
  ChooseBookGlyphs(source, characters, glyphs);
  for (auto& [c, use] : characters.uses) use = {};
  characters.controlGlyphs.clear();
  source = ReadInFormat(text, kind, counted, diagnostics, path);
  std::erase_if(characters.uses, [](const auto& entry) { return entry.second.count == 0; });
  source.glyphs = glyphs;
  KeepGlyphFigures(characters, source);
  WarnAboutCharacters(characters, OffersSendToFile(source.outputPermissions), diagnostics);
  return source;
}
