// Places in a Markdown source. The parser counts lines as CommonMark does
// (a line ends in LF, CR LF or a lone CR) and columns in bytes; messages name
// columns in characters, as they do for native sources.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "binder/diagnostics.h"

class MarkdownLines {
 public:
  explicit MarkdownLines(std::string_view text);

  unsigned count() const { return static_cast<unsigned>(starts_.size()); }
  // Source line `line` (from 1) without its line end; empty outside the text.
  std::string_view Line(unsigned line) const;
  // The place of byte column `byteColumn` (from 1) of `line`, its column
  // counted in characters and kept inside the line (or just past its end).
  SourcePlace Place(unsigned line, unsigned byteColumn) const;
  // The same for an inline node: after a backslash hard break the parser
  // counts its columns on from the line before, past that line's end, and
  // such a place is found on the lines below.
  SourcePlace InlinePlace(unsigned line, unsigned byteColumn) const;
  // `place` moved inside the text: onto its last line, or onto the column
  // just past its line's end, when it lies beyond.
  SourcePlace Clamp(SourcePlace place) const;

 private:
  std::string_view text_;
  std::vector<size_t> starts_;
  std::vector<size_t> lengths_;
  // The last place counted: places are asked for from left to right along a
  // line, and each is counted on from the one before, not from the line's
  // start, so that a long line with many places costs its length once.
  mutable unsigned countedLine_ = 0;
  mutable size_t countedBytes_ = 0;
  mutable unsigned countedCharacters_ = 0;
};

// The UTF-8 text with every byte that does not belong to a valid sequence,
// and every NUL, replaced by "?" (one byte for one, so that places stay as
// they were), each reported as an error at its place.
std::string CleanMarkdownText(std::string_view text, Diagnostics& diagnostics);

// Characters in a stretch of UTF-8 text.
unsigned CharactersIn(std::string_view text);
