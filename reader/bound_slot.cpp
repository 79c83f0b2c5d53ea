// The slot itself: a block of initialised data that the binder rewrites in a
// copy of this executable. The reader only ever reads it, through a pointer
// the compiler cannot see through, so the empty image of an unbound build is
// never folded into the code.
#include "reader/bound_slot.h"

// Every member is a byte array, so the record has no padding and its bytes
// are exactly the slot layout.
struct BoundSlotBytes {
  uint8_t marker[bound_slot::kMarkerSize];
  uint8_t version[4];
  uint8_t image[layout::kImageSize];
  char printerPath[bound_slot::kPrinterPathSize];
  uint8_t tableKind;
  uint8_t table[bound_slot::kTableSize];
  uint8_t bookFlags;
  uint8_t glyphCount;
  uint8_t glyphs[bound_slot::kGlyphEntriesSize];
  uint8_t checksum[4];
};
static_assert(sizeof(BoundSlotBytes) == bound_slot::kSlotSize);
static_assert(offsetof(BoundSlotBytes, tableKind) == bound_slot::kTableKindOffset);
static_assert(offsetof(BoundSlotBytes, bookFlags) == bound_slot::kBookFlagsOffset);
static_assert(offsetof(BoundSlotBytes, checksum) == bound_slot::kChecksumOffset);

namespace {

template <typename Byte, size_t N>
constexpr void AddField(SlotChecksum& sum, const Byte (&field)[N]) {
  for (Byte b : field) sum.Add(static_cast<uint8_t>(b));
}

// The slot of a reader never bound, its checksum included.
constexpr BoundSlotBytes UnboundSlot() {
  BoundSlotBytes slot = {
      {0x8B, 0x1F, 0xD4, 0x62, 0xB7, 0x0E, 0x5C, 0xA9, 0x33, 0xF0, 0x4D, 0x91, 0x27, 0xC8, 0x6A,
       0xE5},
      {static_cast<uint8_t>(bound_slot::kFormatVersion), 0, 0, 0},
      {},
      "/dev/lp0",
      bound_slot::kBuiltInTable,
      {},
      0,
      0,
      {},
      {},
  };
  SlotChecksum sum;
  AddField(sum, slot.version);
  AddField(sum, slot.image);
  AddField(sum, slot.printerPath);
  sum.Add(slot.tableKind);
  AddField(sum, slot.table);
  sum.Add(slot.bookFlags);
  sum.Add(slot.glyphCount);
  AddField(sum, slot.glyphs);
  for (int k = 0; k < 4; ++k) slot.checksum[k] = static_cast<uint8_t>(sum.Sum() >> (8 * k));
  return slot;
}

}  // namespace

// External linkage and writable: the compiler must keep it in .data as it is.
[[gnu::used]] constinit BoundSlotBytes gBoundSlot = UnboundSlot();

namespace {

// The address of the slot, hidden from the optimiser.
const uint8_t* OpaqueSlotAddress() {
  const uint8_t* slot = reinterpret_cast<const uint8_t*>(&gBoundSlot);
  asm volatile("" : "+r"(slot) : : "memory");
  return slot;
}

}  // namespace

bool LoadBoundSlot(BoundSlot& slot) {
  return ReadBoundSlot({OpaqueSlotAddress(), bound_slot::kSlotSize}, slot).empty();
}
