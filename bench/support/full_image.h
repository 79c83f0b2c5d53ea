// A full manuscript image for the benchmarks: lines of the public-domain
// corpus beside the project, stored as the binder stores them, until the line
// index or the text block is full.
#pragma once

#include <cstdint>
#include <string>

// The corpus folder: the argument when given, else the repository's own
// corpus/ folder.
std::string CorpusFolder(const char* given = nullptr);

// Binds the full image and returns its number of lines (0 when no corpus
// text was found).
unsigned BindFullCorpusImage(const std::string& corpusFolder, uint8_t leftMargin = 0);
