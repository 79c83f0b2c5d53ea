// How large each input of the binder may be. Every input is read with its
// limit, so that an enormous or endless one (a device, a pipe that never
// ends) is refused after at most that many bytes instead of being read whole.
// Each limit is far above what any usable input comes near.
#pragma once

#include <cstddef>

namespace input_limit {

// A source: a book that fits stores at most 64,512 bytes of text, a few
// hundred kilobytes as a source even with inline codes on every character.
// The limit lets --check still measure a whole large book that does not fit.
inline constexpr size_t kSourceBytes = size_t{8} << 20;

// A reader executable, bare or bound (also what --extract reads): a reader
// of any build is a few megabytes.
inline constexpr size_t kReaderBytes = size_t{64} << 20;

}  // namespace input_limit
