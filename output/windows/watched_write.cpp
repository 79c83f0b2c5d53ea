// Watched writes on Windows. Its files and devices take a write whole or
// refuse it, with no descriptor that stays non-blocking, so the write goes out
// at once and there is no wait in which to ask the caller.
#include "output/watched_write.h"

#include "output/block_writer.h"

WriteOutcome WriteWatched(int fd, std::string_view bytes, StopCheck /*stop*/) {
  return WriteFully(fd, bytes) ? WriteOutcome::kWritten : WriteOutcome::kFailed;
}
