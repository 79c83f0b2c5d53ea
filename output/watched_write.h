// Writing to a printer or a file that may stop taking bytes (a printer gone
// off line, a FIFO whose reader has stopped reading) without ever blocking
// the reader. The descriptor is non-blocking; while it takes nothing the
// write waits in short slices and asks its caller between them whether the
// user has stopped it, and a target that takes nothing at all for the stall
// limit in force (TheOutput().stallLimit) fails the write, as a target that
// refuses it does.
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

enum class [[nodiscard]] WriteOutcome : uint8_t{
    kWritten,  // every byte went out
    kFailed,   // refused, or nothing taken for the stall limit
    kStopped,  // the user stopped it while the target took nothing
};

// Asked while a write waits for its target; true stops the write.
using StopCheck = bool (*)();

// How long a target may take no byte at all before its write fails.
inline constexpr std::chrono::milliseconds kStallLimit{5000};

// Writes all of `bytes` to the non-blocking descriptor `fd`. `stop` (may be
// null) is asked each time the target has no room, before any waiting.
WriteOutcome WriteWatched(int fd, std::string_view bytes, StopCheck stop);
