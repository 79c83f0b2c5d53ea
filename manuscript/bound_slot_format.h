// The bound-manuscript slot: one fixed-size block in a reader executable's
// initialised data that carries a marker, a format version, the manuscript
// image, the settings chosen when it was bound (the printer device) and the
// fragment table its text was written with. The reader reads its own slot at
// start-up; the binder finds the slot by its marker in a copy of the reader
// and rewrites it there. Both read and write it through this one layout.
//
// Offsets from the marker's first byte; numbers little-endian:
//   0       16 bytes  marker
//   16      4         format version
//   20      101,458   manuscript image
//   101,478 256       printer device path, NUL-terminated
//   101,734 1         fragment table kind: 0 the built-in table, 1 the table that follows
//   101,735 768       fragment table: 128 entries of a length byte and 5 characters
// Version 1 slots end after the printer path and are always read with the
// built-in table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "manuscript/fragment_table.h"
#include "manuscript/manuscript_image.h"

namespace bound_slot {
// The marker's bytes are spelled only where the reader defines its slot, so
// that they occur exactly once in the reader executable.
inline constexpr size_t kMarkerSize = 16;
inline constexpr size_t kVersionOffset = kMarkerSize;
inline constexpr uint32_t kFormatVersion = 2;
inline constexpr uint32_t kFirstVersion = 1;  // no fragment table
inline constexpr size_t kImageOffset = kVersionOffset + 4;
inline constexpr size_t kPrinterPathOffset = kImageOffset + layout::kImageSize;
inline constexpr size_t kPrinterPathSize = 256;
inline constexpr size_t kTableKindOffset = kPrinterPathOffset + kPrinterPathSize;
inline constexpr size_t kTableOffset = kTableKindOffset + 1;
inline constexpr size_t kTableSize = sizeof(FragmentTable);
inline constexpr size_t kSlotSize = kTableOffset + kTableSize;
inline constexpr size_t kFirstVersionSlotSize = kTableKindOffset;

inline constexpr uint8_t kBuiltInTable = 0;
inline constexpr uint8_t kOwnTable = 1;

// The printer device of a reader whose binder was not told otherwise.
inline constexpr char kDefaultPrinterPath[] = "/dev/lp0";
}  // namespace bound_slot

static_assert(bound_slot::kTableSize == bound_slot::kSlotSize - bound_slot::kTableOffset &&
              bound_slot::kTableSize == kFragmentCount * 6);

// What a slot carries, read out of its bytes.
struct BoundSlot {
  ManuscriptImage image;
  std::string printerPath;
  bool ownTable = false;                 // false: the text uses the built-in table
  FragmentTable table = kFragmentTable;  // the table the text was written with
};

// The version a slot's bytes give (the slot holds at least its marker and
// version).
uint32_t SlotVersion(std::span<const uint8_t> slot);

// The size of a slot of `version`; 0 for a version this program does not know.
size_t SlotSizeOf(uint32_t version);

// Reads the slot whose bytes start at the marker. Empty on success; else why
// the slot cannot be read (a version not from `oldestVersion` to
// kFormatVersion, cut short, no end to the printer path, an unknown table
// kind), with `slot` left as it was. The table's entries are not checked
// here (ValidateFragmentTable).
std::string ReadBoundSlot(std::span<const uint8_t> bytes, BoundSlot& slot,
                          uint32_t oldestVersion = bound_slot::kFormatVersion);

// Writes `slot` into bytes that hold a slot of the current version, marker and
// version left as they are; a printer path longer than 255 bytes is cut. A
// slot with the built-in table holds zeros where its table would be.
void WriteBoundSlot(std::span<uint8_t> bytes, const BoundSlot& slot);
