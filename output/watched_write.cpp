// Watched writes. The wait for room is a poll on the descriptor for at most
// one slice, so the caller sees the keyboard several times a second. Some
// drivers (the parallel printer's among them) answer every poll with "room"
// and refuse the write that follows; after such a broken promise the next
// wait is a plain pause, so a busy printer is not asked in a tight loop.
#include "output/watched_write.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "output/output_state.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWaitSliceMs = 25;

// Waits up to one slice for room at `fd`; true when the poll promised room.
bool WaitForRoom(int fd, bool lastPromiseBroken) {
  if (lastPromiseBroken) {
    ::poll(nullptr, 0, kWaitSliceMs);
    return false;
  }
  pollfd target{fd, POLLOUT, 0};
  return ::poll(&target, 1, kWaitSliceMs) > 0;
}

bool NoRoomNow(ssize_t written) {
  return written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

}  // namespace

WriteOutcome WriteWatched(int fd, std::string_view bytes, StopCheck stop) {
  Clock::time_point lastTaken = Clock::now();
  bool roomPromised = false;
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<size_t>(written));
      lastTaken = Clock::now();
      roomPromised = false;
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (!NoRoomNow(written)) return WriteOutcome::kFailed;
    if (stop && stop()) return WriteOutcome::kStopped;
    if (Clock::now() - lastTaken >= TheOutput().stallLimit) return WriteOutcome::kFailed;
    roomPromised = WaitForRoom(fd, roomPromised);
  }
  return WriteOutcome::kWritten;
}
