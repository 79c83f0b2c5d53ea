// Reading and writing the fields of a bound-manuscript slot.
#include "manuscript/bound_slot_format.h"

#include <algorithm>
#include <cstring>

uint32_t SlotVersion(std::span<const uint8_t> slot) {
  // Assembling single bytes makes the result independent of the host's byte order and alignment:
  // 2, 0, 0, 0 gives 2.
  const uint8_t* v = slot.data() + bound_slot::kVersionOffset;
  return uint32_t{v[0]} | (uint32_t{v[1]} << 8) | (uint32_t{v[2]} << 16) | (uint32_t{v[3]} << 24);
}

size_t SlotSizeOf(uint32_t version) {
  if (version == bound_slot::kFirstVersion) return bound_slot::kFirstVersionSlotSize;
  if (version == bound_slot::kFormatVersion) return bound_slot::kSlotSize;
  return 0;
}

std::string ReadBoundSlot(std::span<const uint8_t> bytes, BoundSlot& slot, uint32_t oldestVersion) {
  // SlotVersion reads bytes 16 to 19, so they must be known to exist before the version can decide
  // the full size.
  if (bytes.size() < bound_slot::kImageOffset) return "the slot is cut short";
  const uint32_t version = SlotVersion(bytes);
  // With the default oldestVersion a version 1 slot is refused; a caller that accepts one has to
  // pass kFirstVersion.
  if (version < oldestVersion || SlotSizeOf(version) == 0) {
    return "the slot has version " + std::to_string(version);
  }
  // Version 1 needs 101,734 bytes, version 2 needs 102,503.
  if (bytes.size() < SlotSizeOf(version)) return "the slot is cut short";
  const char* path = reinterpret_cast<const char*>(bytes.data() + bound_slot::kPrinterPathOffset);
  // The search stops at the field's end, so a result of 256 means it holds no NUL.
  const size_t pathLength = strnlen(path, bound_slot::kPrinterPathSize);
  if (pathLength == bound_slot::kPrinterPathSize) return "the printer device path has no end";
  // A version 1 slot ends just where the kind byte would be, so that byte is read only from
  // version 2 on.
  const bool hasTable = version >= bound_slot::kFormatVersion;
  const uint8_t kind = hasTable ? bytes[bound_slot::kTableKindOffset] : bound_slot::kBuiltInTable;
  if (kind != bound_slot::kBuiltInTable && kind != bound_slot::kOwnTable) {
    return "the slot gives fragment table kind " + std::to_string(kind);
  }

  // Every check is done by here; writing to the slot any earlier would break the promise to leave
  // it unchanged on failure.
  std::memcpy(slot.image.bytes.data(), bytes.data() + bound_slot::kImageOffset, layout::kImageSize);
  slot.printerPath.assign(path, pathLength);
  slot.ownTable = kind == bound_slot::kOwnTable;
  if (slot.ownTable) {
    std::memcpy(slot.table.data(), bytes.data() + bound_slot::kTableOffset, bound_slot::kTableSize);
  } else {
    slot.table = kFragmentTable;
  }
  return "";
}

// The caller must supply at least kSlotSize bytes, as the size is not checked here.
void WriteBoundSlot(std::span<uint8_t> bytes, const BoundSlot& slot) {
  std::memcpy(bytes.data() + bound_slot::kImageOffset, slot.image.bytes.data(), layout::kImageSize);
  uint8_t* path = bytes.data() + bound_slot::kPrinterPathOffset;
  // Clearing the whole field removes the rest of a longer earlier path and supplies the NUL, since
  // at most 255 bytes are copied over it.
  std::memset(path, 0, bound_slot::kPrinterPathSize);
  const size_t length = std::min(slot.printerPath.size(), bound_slot::kPrinterPathSize - 1);
  std::memcpy(path, slot.printerPath.data(), length);
  bytes[bound_slot::kTableKindOffset] =
      slot.ownTable ? bound_slot::kOwnTable : bound_slot::kBuiltInTable;
  uint8_t* table = bytes.data() + bound_slot::kTableOffset;
  if (slot.ownTable) {
    std::memcpy(table, slot.table.data(), bound_slot::kTableSize);
  } else {
    std::memset(table, 0, bound_slot::kTableSize);
  }
}
