// The one place that tells the two source formats apart.
#include "binder/book_source.h"

#include <unistd.h>

#include <algorithm>

#include "binder/book_characters.h"
#include "binder/file_access.h"
#include "binder/markdown_reader.h"
#include "binder/source_parser.h"

std::string SourceName(const std::string& path) {
  // Only the exact name "-" stands for standard input; a file of that name can still be given as
  // "./-".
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
  source.counts.ownGlyphs = static_cast<unsigned>(characters.bytes.size());
  source.counts.standIns = static_cast<unsigned>(characters.uses.size() - characters.bytes.size());
  source.counts.freeBytes = characters.freeBytes;
}

// A native source whose first heading-like line starts with "#" is most
// likely Markdown read in the wrong format (standard input, or a name
// without .md): a hint says how to read it as Markdown.
void HintAtMarkdown(std::string_view text, const SourceOptions& options, std::string_view path,
                    Diagnostics& diagnostics) {
  if (options.from) return;
  unsigned line = 1;
  for (size_t at = 0; at < text.size(); ++line) {
    size_t end = std::min(text.find('\n', at), text.size());
    std::string_view s = text.substr(at, end - at);
    at = end + 1;
    size_t hashes = s.find_first_not_of('#');
    if (hashes == 0 || hashes == std::string_view::npos || hashes > 6) continue;
    if (s[hashes] != ' ') return;
    diagnostics.Warning({line, 1}, std::string(path == "-" ? "standard input" : "this source") +
                                       " is read in the binder's own format, where \"#\" "
                                       "starts a text line, but this line reads as a Markdown "
                                       "heading; give --from markdown to read it as Markdown");
    return;
  }
}

}  // namespace

BoundSource ReadBookSource(std::string_view text, SourceKind kind, const SourceOptions& options,
                           Diagnostics& diagnostics, std::string_view path) {
  if (kind == SourceKind::kNative) HintAtMarkdown(text, options, path, diagnostics);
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
