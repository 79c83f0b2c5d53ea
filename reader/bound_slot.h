// The bound-manuscript slot: one fixed-size block in the reader's initialised
// data that holds a marker, a format version, the manuscript image and the
// settings chosen when the manuscript was bound. The binder finds the block by
// its marker in a copy of the reader executable and overwrites it there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "manuscript/manuscript_image.h"

namespace bound_slot {
// Byte layout of the slot, shared with the binder. The marker's bytes are
// spelled only where the slot is defined, so that they occur exactly once in
// the reader executable.
inline constexpr size_t kMarkerSize = 16;
inline constexpr size_t kVersionOffset = kMarkerSize;  // 32-bit, little-endian
inline constexpr uint32_t kFormatVersion = 1;
inline constexpr size_t kImageOffset = kVersionOffset + 4;
inline constexpr size_t kPrinterPathOffset = kImageOffset + layout::kImageSize;
inline constexpr size_t kPrinterPathSize = 256;  // NUL-terminated
inline constexpr size_t kSlotSize = kPrinterPathOffset + kPrinterPathSize;

// The printer device of a reader whose binder was not told otherwise.
inline constexpr char kDefaultPrinterPath[] = "/dev/lp0";
}  // namespace bound_slot

// Copies the bound image and the printer device path out of the slot. Returns
// false, leaving both untouched, when the slot's version is not the one this
// reader understands or its printer path has no terminating NUL. A reader that
// was never bound yields an all-zero image (ValidateImage then says so).
bool LoadBoundSlot(ManuscriptImage& image, std::string& printerPath);
