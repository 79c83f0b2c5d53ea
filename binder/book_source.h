// A source in either format, read into the one model that the rest of the
// binder (limits, encoding, writing, --check, --extract) works on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "binder/bound_source.h"
#include "binder/diagnostics.h"
#include "binder/source_options.h"

// The name messages give the source: the path, or "<stdin>" for "-".
std::string SourceName(const std::string& path);

// The bytes of the source at `path`, standard input for "-". False with a
// message in `error` when it cannot be read.
bool ReadSourceBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

// The source, read in `kind`.
BoundSource ReadBookSource(std::string_view text, SourceKind kind, const SourceOptions& options,
                           Diagnostics& diagnostics);
