// The bound-manuscript slot: one fixed-size block in a reader executable's
// initialised data that carries a marker, a format version, the manuscript
// image, the settings chosen when it was bound (the printer device), the
// fragment table its text was written with, the book's properties (its
// tildes shown or hidden, its own glyphs) and a checksum over all of it. The
// reader reads its own slot at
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
//   102,503 1         book flags: bit 0 set when "~" is an ordinary character
//   102,504 1         how many of the book's own glyphs follow (0 to 129)
//   102,505 1,806     129 glyph entries of 14 bytes, in rising byte order, the
//                     unused ones zero: the byte, the character (4 bytes), its
//                     one-character stand-in, its plain form (8 bytes, NUL-padded)
//   104,311 4         checksum: CRC-32 (the zlib one) of bytes 16 to 104,310
// Version 1 slots end after the printer path and are always read with the
// built-in table; version 2 slots end after the fragment table and carry
// neither properties nor checksum: their tildes are hidden.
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
inline constexpr uint32_t kFormatVersion = 3;
inline constexpr uint32_t kFirstVersion = 1;   // no fragment table
inline constexpr uint32_t kSecondVersion = 2;  // no properties, no checksum
inline constexpr size_t kImageOffset = kVersionOffset + 4;
inline constexpr size_t kPrinterPathOffset = kImageOffset + layout::kImageSize;
inline constexpr size_t kPrinterPathSize = 256;
inline constexpr size_t kTableKindOffset = kPrinterPathOffset + kPrinterPathSize;
inline constexpr size_t kTableOffset = kTableKindOffset + 1;
inline constexpr size_t kTableSize = sizeof(FragmentTable);
inline constexpr size_t kBookFlagsOffset = kTableOffset + kTableSize;
inline constexpr size_t kGlyphCountOffset = kBookFlagsOffset + 1;
inline constexpr size_t kGlyphEntriesOffset = kGlyphCountOffset + 1;
inline constexpr size_t kGlyphEntrySize = 14;
inline constexpr size_t kGlyphEntriesSize = kBookGlyphCapacity * kGlyphEntrySize;
inline constexpr size_t kChecksumOffset = kGlyphEntriesOffset + kGlyphEntriesSize;
inline constexpr size_t kSlotSize = kChecksumOffset + 4;
inline constexpr size_t kFirstVersionSlotSize = kTableKindOffset;
inline constexpr size_t kSecondVersionSlotSize = kBookFlagsOffset;

// Within a glyph entry.
inline constexpr size_t kGlyphByte = 0;
inline constexpr size_t kGlyphCharacter = 1;
inline constexpr size_t kGlyphStandIn = 5;
inline constexpr size_t kGlyphLongForm = 6;

inline constexpr uint8_t kTildesShownFlag = 1;

inline constexpr uint8_t kBuiltInTable = 0;
inline constexpr uint8_t kOwnTable = 1;

// The printer device of a reader whose binder was not told otherwise.
inline constexpr char kDefaultPrinterPath[] = "/dev/lp0";
}  // namespace bound_slot

static_assert(bound_slot::kTableSize == kFragmentCount * 6);
static_assert(bound_slot::kGlyphEntrySize == bound_slot::kGlyphLongForm + kLongFormCapacity);
static_assert(kBookGlyphCapacity == 129 && bound_slot::kSlotSize == 104315);

// CRC-32 as zlib computes it (reflected polynomial EDB88320), usable at
// compile time, so that the reader's own unbound slot carries a true sum.
struct SlotChecksum {
  uint32_t state = 0xFFFFFFFFu;
  constexpr void Add(uint8_t byte) {
    state ^= byte;
    for (int k = 0; k < 8; ++k) state = (state >> 1) ^ (0xEDB88320u & (0u - (state & 1u)));
  }
  constexpr uint32_t Sum() const { return ~state; }
};

// What a slot carries, read out of its bytes.
struct BoundSlot {
  ManuscriptImage image;
  std::string printerPath;
  bool ownTable = false;                 // false: the text uses the built-in table
  FragmentTable table = kFragmentTable;  // the table the text was written with
  BookProperties properties;
};

// The version a slot's bytes give (the slot holds at least its marker and
// version).
uint32_t SlotVersion(std::span<const uint8_t> slot);

// The size of a slot of `version`; 0 for a version this program does not know.
size_t SlotSizeOf(uint32_t version);

// Reads the slot whose bytes start at the marker. Empty on success; else why
// the slot cannot be read (a version not from `oldestVersion` to
// kFormatVersion, cut short, a checksum that does not match, no end to the
// printer path, an unknown table kind, unknown flags, a glyph table that
// breaks CheckBookGlyph's rules, two entries for one byte or one character,
// entries out of order), with `slot` left as it was. The fragment table's
// entries are not checked here (ValidateFragmentTable).
[[nodiscard]] std::string ReadBoundSlot(std::span<const uint8_t> bytes, BoundSlot& slot,
                                        uint32_t oldestVersion = bound_slot::kFormatVersion);

// Empty when `glyph` may stand for byte `byte` in a slot; else why not: the
// byte cannot carry a glyph (CanCarryBookGlyph), the character is not one
// beyond code page 437 (ASCII, a control character, a surrogate, past
// U+10FFFF, a glyph the code page stores as its own byte) or is surely two
// columns wide (the
// East Asian wide and full-width blocks, the emoji), or the stand-in and
// plain form are not printable ASCII.
[[nodiscard]] std::string CheckBookGlyph(uint8_t byte, const BookGlyph& glyph);

// Writes `slot` into bytes that hold a slot of the current version, marker and
// version left as they are, and its checksum; a printer path longer than 255
// bytes is cut. A slot with the built-in table holds zeros where its table
// would be. The glyphs are the caller's to check (CheckBookGlyph).
void WriteBoundSlot(std::span<uint8_t> bytes, const BoundSlot& slot);

// The checksum the current version's slot in `bytes` should carry, and
// writing it there.
uint32_t ComputeSlotChecksum(std::span<const uint8_t> bytes);
void StampSlotChecksum(std::span<uint8_t> bytes);
