// The bound-manuscript slot as the binder sees it: a block of bytes inside a
// reader executable, found by its marker, holding the format version, the
// image and the printer device path. The binder reads and rewrites it in a
// copy of the executable's bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "manuscript/manuscript_image.h"
#include "reader/bound_slot.h"

// The slot's marker bytes, assembled at run time.
std::array<uint8_t, bound_slot::kMarkerSize> SlotMarker();

// Where the marker starts in `file`. A match inside a slot already found is
// part of that slot's image, not a slot of its own.
std::vector<size_t> FindSlots(std::span<const uint8_t> file);

// The offset of the one slot in `file`. Empty `error` on success; otherwise it
// says why the file cannot be bound (no slot, several, cut short, another
// version).
size_t LocateSlot(std::span<const uint8_t> file, std::string& error);

// Copies the image out of the slot at `offset`.
void ReadSlotImage(std::span<const uint8_t> file, size_t offset, ManuscriptImage& image);

// The printer device path held in the slot at `offset`.
std::string ReadSlotPrinterPath(std::span<const uint8_t> file, size_t offset);

// Puts the image and the printer path (at most 255 bytes) into the slot.
void WriteSlot(std::span<uint8_t> file, size_t offset, const ManuscriptImage& image,
               std::string_view printerPath);

// Empty when `path` can be bound as the printer device; else why not.
std::string CheckPrinterPath(std::string_view path);
