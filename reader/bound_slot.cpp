// The slot itself: a block of initialised data that the binder rewrites in a
// copy of this executable. The reader only ever reads it, through a pointer
// the compiler cannot see through, so the empty image of an unbound build is
// never folded into the code.
#include "reader/bound_slot.h"

#include <cstring>

// Every member is a byte array, so the record has no padding and its bytes
// are exactly the slot layout.
struct BoundSlotBytes {
  uint8_t marker[bound_slot::kMarkerSize];
  uint8_t version[4];
  uint8_t image[layout::kImageSize];
  char printerPath[bound_slot::kPrinterPathSize];
};
static_assert(sizeof(BoundSlotBytes) == bound_slot::kSlotSize);

// External linkage and writable: the compiler must keep it in .data as it is.
[[gnu::used]] BoundSlotBytes gBoundSlot = {
    {0x8B, 0x1F, 0xD4, 0x62, 0xB7, 0x0E, 0x5C, 0xA9, 0x33, 0xF0, 0x4D, 0x91, 0x27, 0xC8, 0x6A,
     0xE5},
    {static_cast<uint8_t>(bound_slot::kFormatVersion), 0, 0, 0},
    {},
    "/dev/lp0",
};

namespace {

// The address of the slot, hidden from the optimiser.
const uint8_t* OpaqueSlotAddress() {
  const uint8_t* slot = reinterpret_cast<const uint8_t*>(&gBoundSlot);
  asm volatile("" : "+r"(slot) : : "memory");
  return slot;
}

uint32_t ReadVersion(const uint8_t* slot) {
  const uint8_t* v = slot + bound_slot::kVersionOffset;
  return v[0] | (v[1] << 8) | (v[2] << 16) | (static_cast<uint32_t>(v[3]) << 24);
}

}  // namespace

bool LoadBoundSlot(ManuscriptImage& image, std::string& printerPath) {
  const uint8_t* slot = OpaqueSlotAddress();
  if (ReadVersion(slot) != bound_slot::kFormatVersion) return false;
  const char* path = reinterpret_cast<const char*>(slot + bound_slot::kPrinterPathOffset);
  size_t pathLength = strnlen(path, bound_slot::kPrinterPathSize);
  if (pathLength == bound_slot::kPrinterPathSize) return false;
  std::memcpy(image.bytes.data(), slot + bound_slot::kImageOffset, layout::kImageSize);
  printerPath.assign(path, pathLength);
  return true;
}
