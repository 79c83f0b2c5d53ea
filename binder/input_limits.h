// How large each input of the binder may be. Every input is read with its
// limit, so that an enormous or endless one (a device, a pipe that never
// ends) is refused after at most that many bytes instead of being read whole.
// Each limit is far above what any usable input comes near.
#pragma once

#include <cstddef>

namespace input_limit {

// A source, native or Markdown, from a file or standard input: a book that
// fits stores at most 64,512 bytes of text, a few hundred kilobytes as a
// source even with inline codes on most characters. At worst a source costs
// the binder a few hundred bytes of memory for each of its bytes (a Markdown
// paragraph or table row for every few), so the limit also keeps that well
// under a gigabyte, and --check can still measure a large book that does not
// fit by how much it is over.
inline constexpr size_t kSourceBytes = size_t{2} << 20;

// A reader executable, bare or bound (also what --extract reads): a reader
// of any build is a few megabytes.
inline constexpr size_t kReaderBytes = size_t{64} << 20;

}  // namespace input_limit
