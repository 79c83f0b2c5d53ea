// The binder's files: whole files read into memory, and outputs written to a
// temporary file beside their destination and renamed over it, so that a
// failed run never leaves a half-written or changed output behind.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The file's bytes. On failure returns false with a message in `error`.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

enum class FileMode { kData, kExecutable };

// Writes `bytes` to `path` through a temporary file in the same folder and a
// rename. Empty on success; else a message, and `path` is as it was.
std::string WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                                FileMode mode);
