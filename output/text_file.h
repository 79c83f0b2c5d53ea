// The files of the send-to-file command: how a typed name becomes a path, the
// existence test, creating (or emptying) the file, closing and discarding it.
// A path is relative to the current directory unless it starts with "/".
#pragma once

#include <optional>
#include <string>

#include "common/counted_string.h"

// The path a typed name stands for: the name as typed without its leading and
// trailing blanks. Nothing for a name that is empty then or holds a zero byte.
[[nodiscard]] std::optional<std::string> PathOfFileName(const CountedString& name);

// True when something other than a directory stands under that name: a file
// of any kind, whether it can be read or not, or a link, even one that leads
// nowhere (writing to it would create its target). Opens nothing.
[[nodiscard]] bool FileExists(const std::string& path);

// True when the path names a FIFO (a named pipe) or a device, through any
// links: a file that is written through, never created or emptied.
[[nodiscard]] bool IsFifoOrDevice(const std::string& path);

// Creates the file, or empties an existing one, for writing; the descriptor,
// or -1 when it cannot be created (a directory, a missing folder, no right,
// a FIFO that nobody reads) or is a terminal: the reader's own (/dev/tty,
// /dev/stdout) or another, which would show the text's bytes raw, control
// characters included. The descriptor is non-blocking, for writes that
// go through WriteWatched.
[[nodiscard]] int CreateTextFile(const std::string& path);

// Closes the descriptor; false when the system reports a failure.
[[nodiscard]] bool CloseTextFile(int fd);

// Closes an abandoned file and removes it. Only a regular file that still
// stands under that path is removed; one reached through a link is emptied,
// and a device or FIFO named by the user is only closed.
void DiscardTextFile(int fd, const std::string& path);
