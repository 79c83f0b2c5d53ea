// The binder's inputs: whole files read into memory up to a limit, and
// whether two names are one file. Outputs: binder/output_file.h.
#pragma once

#include <cstdint>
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
