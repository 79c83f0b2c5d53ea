// A source file as the binder understands it: the manuscript's settings, its
// text lines as code page 437 bytes (attribute codes and tabs included, no
// line end), and where each section starts. The image writer stores it.
// Beside it, the limits and checks that every source format shares, so that
// a native and a Markdown source are held to the same book.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/book_glyphs.h"
#include "manuscript/manuscript_image.h"

struct Diagnostics;
struct SourceOptions;

struct SourceTextLine {
  std::vector<uint8_t> bytes;
  unsigned sourceLine = 0;  // where it stands in the source file
};

struct SourceSection {
  std::string menuTitle;  // code page 437 bytes
  size_t firstLine = 0;   // index into BoundSource::lines
};

// How the book's characters fared on the way to the code page: the figures
// --check reports, kept apart from the book itself.
struct CharacterCounts {
  unsigned plainForms = 0;      // typographic characters replaced
  unsigned transliterated = 0;  // characters given a transliterated form
  unsigned ownGlyphs = 0;       // characters that travel as the book's own glyphs
  unsigned standIns = 0;        // characters that are stored as their stand-ins
  unsigned freeBytes = 0;       // bytes left that could carry more glyphs
};

struct BoundSource {
  std::string title;  // code page 437 bytes, at most 30
  uint8_t leftMargin = 0;
  uint8_t schemeNumber = 0;
  uint8_t menuStyle = 1;
  std::vector<std::string> headings;   // at most 3, 40 bytes each
  std::vector<std::string> infoLines;  // at most 10, 58 bytes each
  uint8_t outputPermissions = kOutputBoth;
  bool compressed = true;
  std::vector<SourceTextLine> lines;
  std::vector<SourceSection> sections;
  // The book's properties: Markdown shows every "~", a native source when it
  // asks (@tildes shown); the book's own glyphs (book_characters.h).
  bool tildesShown = false;
  BookGlyphs glyphs{};
  CharacterCounts counts;
};

// The width text is filled or checked at: --width, else the page (80 columns
// less the margin). A --width wider than the page is an error.
unsigned FillWidth(const BoundSource& source, const SourceOptions& options,
                   Diagnostics& diagnostics);

// The errors about the manuscript's line count (none at all, too many).
void CheckLineCount(const BoundSource& source, Diagnostics& diagnostics);
