// Corpus text made into manuscript lines the way the binder makes them: UTF-8
// decoded into the reader's character set, typographic characters given their
// plain forms, and every line that keeps a character from outside plain ASCII
// marked as one that is stored plain (uncompressed, behind the marker byte).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct PreparedLine {
  std::string bytes;         // the line's characters, one byte each, no line end
  bool storedPlain = false;  // true: kept uncompressed behind the plain-line marker
};

// One source line (UTF-8, without its line end).
PreparedLine PrepareLine(std::string_view utf8);

// Every line of a text, split at LF with a CR before it dropped. A last line
// without a line end counts; an empty text has no lines.
std::vector<PreparedLine> PrepareText(std::string_view utf8);

// The whole file, or an empty string with ok false when it cannot be read.
std::string ReadWholeFile(const std::string& path, bool& ok);

// A verse line opens with its book's short name, chapter and verse
// ("Psa23:1 ..."). The name differs from book to book, so a table trained on
// a few books would spend entries on their names alone; training sees each
// letter of the name as "~", which no fragment holds. Other lines are kept.
std::string WithVerseBookMasked(const std::string& line);
