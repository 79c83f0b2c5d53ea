// The files of the send-to-file command: how a typed name becomes a path, the
// existence test, creating (or emptying) the file, closing and discarding it.
// A path is relative to the current directory unless it starts with "/".
#pragma once

#include <optional>
#include <string>

#include "common/counted_string.h"

// The path a typed name stands for: the name as typed without its leading and
// trailing blanks. Nothing for a name that is empty then or holds a zero byte.
std::optional<std::string> PathOfFileName(const CountedString& name);

// True when a file (not a directory) of that path exists and can be opened
// for reading. Never waits, whatever kind of file the path names.
bool FileExists(const std::string& path);

// True when the path names a FIFO (a named pipe), through any links.
bool IsFifo(const std::string& path);

// Creates the file, or empties an existing one, for writing; the descriptor,
// or -1 when it cannot be created (a directory, a missing folder, no right,
// a FIFO that nobody reads). The descriptor is non-blocking, for writes that
// go through WriteWatched.
int CreateTextFile(const std::string& path);

// Closes the descriptor; false when the system reports a failure.
bool CloseTextFile(int fd);

// Closes an abandoned file and removes it. Only a regular file that still
// stands under that path is removed; one reached through a link is emptied,
// and a device or FIFO named by the user is only closed.
void DiscardTextFile(int fd, const std::string& path);
