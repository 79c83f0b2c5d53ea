// A source in either format, read into the one model that the rest of the
// binder (limits, encoding, writing, --check, --extract) works on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "binder/bound_source.h"
#include "binder/diagnostics.h"
#include "binder/file_access.h"
#include "binder/source_options.h"

// The name messages give the source: the path, or "<stdin>" for "-".
std::string SourceName(const std::string& path);

// The bytes of the source at `path`, standard input for "-", when there are
// at most `limit` of them (see ReadWholeFile).
ReadOutcome ReadSourceBytes(const std::string& path, size_t limit, std::vector<uint8_t>& bytes,
                            std::string& error);

// The source, read in `kind`; `path` is where it was read from ("-" for
// standard input).
BoundSource ReadBookSource(std::string_view text, SourceKind kind, const SourceOptions& options,
                           Diagnostics& diagnostics, std::string_view path = {});
