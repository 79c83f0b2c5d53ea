// The reader with its standard output going to a file or a pipe instead of
// a terminal: no screen, just the whole manuscript in the text-file form.
#pragma once

// Writes the bound manuscript to `fd` as the send-to-file command writes a
// file (two empty lines, then every line with its margin and emphasis marks)
// and returns the exit status: 0 when it was written whole; 1 with a message
// on `messageFd` when the manuscript may not be sent to a file; 1 without a
// message when a write fails (a closed pipe included).
int SendManuscriptToStream(int fd, int messageFd = 2);
