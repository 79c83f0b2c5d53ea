// The bound-manuscript slot as the binder sees it: a block of bytes inside a
// reader executable, found by its marker, laid out as
// manuscript/bound_slot_format.h says. The binder reads and rewrites it in a
// copy of the executable's bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "manuscript/bound_slot_format.h"
#include "manuscript/manuscript_image.h"

// The slot's marker bytes, assembled at run time.
std::array<uint8_t, bound_slot::kMarkerSize> SlotMarker();

// Where the marker starts in `file`. A match inside a slot already found is
// part of that slot's image, not a slot of its own.
std::vector<size_t> FindSlots(std::span<const uint8_t> file);

// The offset of the one slot in `file`. Empty `error` on success; otherwise it
// says why the file cannot be bound (no slot, several, cut short, a version
// other than the current one or, given `oldestVersion`, older than that).
size_t LocateSlot(std::span<const uint8_t> file, std::string& error,
                  uint32_t oldestVersion = bound_slot::kFormatVersion);

// Reads the slot at `offset` (of any version LocateSlot accepts for reading).
// Empty on success; else why its fields cannot be read.
std::string ReadSlot(std::span<const uint8_t> file, size_t offset, BoundSlot& slot);

// Puts the image, the printer path (at most 255 bytes) and the fragment table
// into the slot at `offset`, which has the current version.
void WriteSlot(std::span<uint8_t> file, size_t offset, const BoundSlot& slot);

// Empty when `path` can be bound as the printer device; else why not.
std::string CheckPrinterPath(std::string_view path);
