// The binder's outputs. What the user names keeps its kind: a regular file
// (or the file a symbolic link leads to) is replaced whole, through a
// temporary file beside it and a rename, so that a failed or killed run
// never leaves it half written; a character device, a FIFO or a socket is
// written through in place and never renamed over; a link to the file open
// as standard output or error writes that open file. Every refusal names the
// real problem (a directory, a missing folder, a folder that cannot be
// written) before anything is bound.
#pragma once

#include <cstdint>
#include <span>
#include <string>

enum class FileMode { kData, kExecutable };

enum class OutputWay {
  kReplace,       // a regular file, or none yet: through a temporary file
  kWriteThrough,  // a character device or a FIFO: opened and written
  kSocket,        // a Unix socket: connected to and written
  kOpenFile,      // a link to the file open as standard output or error: that
                  // open file is written, so that a shell's >> still appends
};

struct OutputTarget {
  std::string named;  // as the user named it, for messages
  std::string file;   // what is written: the file the links lead to, for kReplace
  OutputWay way = OutputWay::kReplace;
  int fd = -1;  // for kOpenFile
};

// Where `path` leads and how it is written; false with a message in
// `problem` ("out is a directory", "cannot write /x/y: no such folder /x")
// when it cannot be written at all.
bool FindOutputTarget(const std::string& path, OutputTarget& target, std::string& problem);

// Writes `bytes` to the target. Empty on success; else a message naming the
// output, and a replaced file is as it was. A SIGINT, SIGTERM, SIGHUP or
// SIGQUIT during a replacement removes the temporary file before the binder
// ends by that signal; a write beyond the file size limit fails like any
// other instead of ending the binder with SIGXFSZ.
std::string WriteOutput(const OutputTarget& target, std::span<const uint8_t> bytes, FileMode mode);
