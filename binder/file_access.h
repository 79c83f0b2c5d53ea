// The binder's files: whole files read into memory up to a limit, and outputs
// written to a temporary file beside their destination and renamed over it,
// so that a failed or killed run never leaves a half-written or changed
// output behind.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum class ReadOutcome { kRead, kFailed, kTooLarge };

// The file's bytes, when it has at most `limit` of them. A larger file is
// kTooLarge, found from its size when it has one and otherwise after reading
// `limit` + 1 bytes, so that an endless input is never read whole. On
// kFailed, `error` says why.
ReadOutcome ReadWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes,
                          std::string& error);

// The same for a file already open, such as standard input; `name` is what
// a message calls it.
ReadOutcome ReadWholeStream(int fd, const std::string& name, size_t limit,
                            std::vector<uint8_t>& bytes, std::string& error);

// True when both paths exist and name the same file (device and inode, links
// followed), whatever their names.
bool IsSameFile(const std::string& a, const std::string& b);

// True when `path` exists and is the file open as `fd`.
bool IsOpenFile(int fd, const std::string& path);

enum class FileMode { kData, kExecutable };

// Writes `bytes` to `path` through a temporary file in the same folder and a
// rename. Empty on success; else a message, and `path` is as it was. A
// SIGINT, SIGTERM or SIGHUP during the write removes the temporary file
// before the binder ends by it; a write beyond the file size limit fails
// like any other instead of ending the binder with SIGXFSZ.
std::string WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                                FileMode mode);
