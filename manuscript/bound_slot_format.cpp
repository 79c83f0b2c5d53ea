// Reading and writing the fields of a bound-manuscript slot.
#include "manuscript/bound_slot_format.h"

#include <algorithm>
#include <cstring>

#include "common/cp437.h"

namespace {

// Assembles the number byte by byte because slot fields sit at unaligned offsets (a glyph's
// character starts one byte into its entry) and are little-endian whatever the host. Each byte is
// widened before its shift, so a high top byte cannot overflow a signed int.
uint32_t Word32(const uint8_t* v) {
  return uint32_t{v[0]} | (uint32_t{v[1]} << 8) | (uint32_t{v[2]} << 16) | (uint32_t{v[3]} << 24);
}

// The inverse of Word32: 0x00002603 is stored as 03 26 00 00.
void PutWord32(uint8_t* v, uint32_t value) {
  for (int k = 0; k < 4; ++k) v[k] = static_cast<uint8_t>(value >> (8 * k));
}

// A character that stored text holds as its own byte of the code page; the
// glyphs of the bytes it reads as codes (the card suits, the note ...) are
// not, and may travel as one of the book's own glyphs instead.
bool IsStorableCp437Glyph(char32_t c) {
  // A glyph that appears in the code page only at a code byte falls through to false, which is
  // what lets CheckBookGlyph accept it.
  for (unsigned b = 0; b < 256; ++b) {
    if (kCp437ToUnicode[b] == c && !IsStoredCodeByte(static_cast<uint8_t>(b))) return true;
  }
  return false;
}

// The blocks whose characters take two columns on a terminal: a coarse
// guard for the reader, which has no character database; the binder gives
// a glyph only to characters its database calls one column wide.
bool IsSurelyWide(char32_t c) {
  struct Range {
    char32_t first, last;
  };
  // Both ends of each range are included.
  static constexpr Range kWide[] = {
      {0x1100, 0x115F},   {0x2F00, 0x2FD5},   {0x3041, 0x3096},   {0x309B, 0x30FF},
      {0x3250, 0x4DBF},   {0x4E00, 0xA48C},   {0xAC00, 0xD7A3},   {0xF900, 0xFA6D},
      {0xFF01, 0xFF60},   {0x1F300, 0x1F320}, {0x1F337, 0x1F37C}, {0x1F442, 0x1F4FC},
      {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5}, {0x1F947, 0x1F9FF}, {0x20000, 0x2A6DF},
      {0x30000, 0x3134A},
  };
  return std::any_of(std::begin(kWide), std::end(kWide),
                     [c](const Range& r) { return c >= r.first && c <= r.last; });
}

// Bytes from 0x80 up fail whether char is signed (they are negative) or unsigned (they exceed
// 0x7D), and NUL fails too.
bool IsPlainCharacter(char c) {
  return c >= 0x20 && c <= 0x7D;  // printable ASCII; "~" may be hidden
}

std::string GlyphProblem(uint8_t byte, const std::string& what) {
  return "the glyph of byte " + std::to_string(byte) + " " + what;
}

// The entry's byte is not part of the result: ReadGlyphs uses it as the index under which the
// glyph is stored.
BookGlyph ReadGlyphEntry(const uint8_t* entry) {
  BookGlyph glyph;
  glyph.character = Word32(entry + bound_slot::kGlyphCharacter);
  glyph.standIn = static_cast<char>(entry[bound_slot::kGlyphStandIn]);
  std::memcpy(glyph.longForm.data(), entry + bound_slot::kGlyphLongForm, kLongFormCapacity);
  return glyph;
}

void WriteGlyphEntry(uint8_t* entry, uint8_t byte, const BookGlyph& glyph) {
  entry[bound_slot::kGlyphByte] = byte;
  PutWord32(entry + bound_slot::kGlyphCharacter, glyph.character);
  entry[bound_slot::kGlyphStandIn] = static_cast<uint8_t>(glyph.standIn);
  std::memcpy(entry + bound_slot::kGlyphLongForm, glyph.longForm.data(), kLongFormCapacity);
}

// The glyph table of a current-version slot, checked entry by entry.
std::string ReadGlyphs(std::span<const uint8_t> bytes, BookGlyphs& glyphs) {
  // Reads without a size check of its own; ReadBoundSlot has already made sure that a whole
  // current-version slot is there.
  const unsigned count = bytes[bound_slot::kGlyphCountOffset];
  if (count > kBookGlyphCapacity) {
    return "the slot gives " + std::to_string(count) + " glyphs of the book's own; at most " +
           std::to_string(kBookGlyphCapacity) + " fit";
  }
  glyphs = {};
  // Starts below every byte value, so the first entry passes the order checks whatever its byte
  // is.
  int previous = -1;
  for (unsigned i = 0; i < kBookGlyphCapacity; ++i) {
    const uint8_t* entry =
        bytes.data() + bound_slot::kGlyphEntriesOffset + i * bound_slot::kGlyphEntrySize;
    // Entries past the count must be all zero, as WriteBoundSlot leaves them; the loop therefore
    // runs over the whole capacity and not just to the count.
    if (i >= count) {
      if (std::any_of(entry, entry + bound_slot::kGlyphEntrySize, [](uint8_t b) { return b; })) {
        return "glyph entry " + std::to_string(i + 1) + " is past the count and not empty";
      }
      continue;
    }
    const uint8_t byte = entry[bound_slot::kGlyphByte];
    // Equality is tested apart from the order only to give a more exact message. With entries 200,
    // 210, 200 the last is reported as out of order.
    if (byte == previous) return "two glyph entries for byte " + std::to_string(byte);
    if (byte < previous) {
      return "the glyph entries are not in rising byte order at byte " + std::to_string(byte);
    }
    previous = byte;
    BookGlyph glyph = ReadGlyphEntry(entry);
    std::string problem = CheckBookGlyph(byte, glyph);
    if (!problem.empty()) return problem;
    // Looking at lower bytes is enough, since entries come in rising order and nothing above
    // `byte` is filled yet. Unused places cannot match: CheckBookGlyph has just refused characters
    // below 0xA0.
    for (unsigned b = 0; b < byte; ++b) {
      if (glyphs[b].character == glyph.character) {
        return "bytes " + std::to_string(b) + " and " + std::to_string(byte) +
               " stand for the same character";
      }
    }
    glyphs[byte] = glyph;
  }
  return "";
}

}  // namespace

uint32_t SlotVersion(std::span<const uint8_t> slot) {
  return Word32(slot.data() + bound_slot::kVersionOffset);
}

// Gives 101,734 bytes for version 1, 102,503 for version 2 and 104,315 for version 3.
// ReadBoundSlot relies on the 0 to recognise an unknown version, so a new version must be added
// here before it can be read.
size_t SlotSizeOf(uint32_t version) {
  if (version == bound_slot::kFirstVersion) return bound_slot::kFirstVersionSlotSize;
  if (version == bound_slot::kSecondVersion) return bound_slot::kSecondVersionSlotSize;
  if (version == bound_slot::kFormatVersion) return bound_slot::kSlotSize;
  return 0;
}

// The sum leaves out the marker before the version and the checksum field itself, so stamping the
// result does not alter what it covers. `bytes` must reach at least to the checksum field.
uint32_t ComputeSlotChecksum(std::span<const uint8_t> bytes) {
  SlotChecksum sum;
  for (size_t i = bound_slot::kVersionOffset; i < bound_slot::kChecksumOffset; ++i) {
    sum.Add(bytes[i]);
  }
  return sum.Sum();
}

void StampSlotChecksum(std::span<uint8_t> bytes) {
  PutWord32(bytes.data() + bound_slot::kChecksumOffset, ComputeSlotChecksum(bytes));
}

std::string CheckBookGlyph(uint8_t byte, const BookGlyph& glyph) {
  if (!CanCarryBookGlyph(byte)) return "byte " + std::to_string(byte) + " cannot carry a glyph";
  const char32_t c = glyph.character;
  // The lower bound shuts out ASCII together with the control characters 0x80 to 0x9F.
  if (c < 0xA0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || IsStorableCp437Glyph(c)) {
    return GlyphProblem(byte, "is not a character beyond code page 437");
  }
  if (IsSurelyWide(c)) return GlyphProblem(byte, "is two columns wide");
  if (!IsPlainCharacter(glyph.standIn)) return GlyphProblem(byte, "has no plain stand-in");
  const std::string_view form = glyph.LongForm();
  // Everything in the field after the form must be NUL, so no stray bytes can hide behind the
  // text.
  const bool padded = std::all_of(glyph.longForm.begin() + static_cast<ptrdiff_t>(form.size()),
                                  glyph.longForm.end(), [](char b) { return b == '\0'; });
  if (form.empty() || !padded || !std::all_of(form.begin(), form.end(), IsPlainCharacter)) {
    return GlyphProblem(byte, "has no plain form");
  }
  return "";
}

std::string ReadBoundSlot(std::span<const uint8_t> bytes, BoundSlot& slot, uint32_t oldestVersion) {
  // Twenty bytes, marker and version, are needed before the version can be read; the size that
  // this version calls for is checked after that.
  if (bytes.size() < bound_slot::kImageOffset) return "the slot is cut short";
  const uint32_t version = SlotVersion(bytes);
  // With the default `oldestVersion` only version 3 passes. A caller that passes 1 also gets the
  // two older layouts, while version 4 fails either way because its size is 0.
  if (version < oldestVersion || SlotSizeOf(version) == 0) {
    return "the slot has version " + std::to_string(version);
  }
  if (bytes.size() < SlotSizeOf(version)) return "the slot is cut short";
  const bool current = version == bound_slot::kFormatVersion;
  // Only version 3 has a checksum; in an older slot these offsets lie past the end.
  if (current && Word32(bytes.data() + bound_slot::kChecksumOffset) != ComputeSlotChecksum(bytes)) {
    return "the slot's checksum does not match its contents";
  }
  const char* path = reinterpret_cast<const char*>(bytes.data() + bound_slot::kPrinterPathOffset);
  // The search is bounded by the field, so a path without a NUL yields the full 256 and is
  // refused. The longest path accepted has 255 bytes.
  const size_t pathLength = strnlen(path, bound_slot::kPrinterPathSize);
  if (pathLength == bound_slot::kPrinterPathSize) return "the printer device path has no end";
  // A version 1 slot ends exactly where the table kind would be, so that byte must not be read for
  // it.
  const bool hasTable = version >= bound_slot::kSecondVersion;
  const uint8_t kind = hasTable ? bytes[bound_slot::kTableKindOffset] : bound_slot::kBuiltInTable;
  if (kind != bound_slot::kBuiltInTable && kind != bound_slot::kOwnTable) {
    return "the slot gives fragment table kind " + std::to_string(kind);
  }
  // Collected in a local so that a bad flag or glyph leaves `slot` untouched; for older versions
  // it keeps its defaults.
  BookProperties properties;
  if (current) {
    const uint8_t flags = bytes[bound_slot::kBookFlagsOffset];
    if ((flags & ~bound_slot::kTildesShownFlag) != 0) {
      return "the slot gives book flags " + std::to_string(flags);
    }
    properties.tildesShown = (flags & bound_slot::kTildesShownFlag) != 0;
    std::string problem = ReadGlyphs(bytes, properties.glyphs);
    if (!problem.empty()) return problem;
  }

  // The last check is behind us, and `slot` changes only from here on. A new check belongs above
  // this line, or a refused slot would be left half filled.
  std::memcpy(slot.image.bytes.data(), bytes.data() + bound_slot::kImageOffset, layout::kImageSize);
  slot.printerPath.assign(path, pathLength);
  slot.ownTable = kind == bound_slot::kOwnTable;
  if (slot.ownTable) {
    std::memcpy(slot.table.data(), bytes.data() + bound_slot::kTableOffset, bound_slot::kTableSize);
  } else {
    // Set explicitly because the caller's `slot` may still hold the table of an earlier read.
    slot.table = kFragmentTable;
  }
  slot.properties = properties;
  return "";
}

void WriteBoundSlot(std::span<uint8_t> bytes, const BoundSlot& slot) {
  std::memcpy(bytes.data() + bound_slot::kImageOffset, slot.image.bytes.data(), layout::kImageSize);
  uint8_t* path = bytes.data() + bound_slot::kPrinterPathOffset;
  // Clears what a longer earlier path would leave behind its successor.
  std::memset(path, 0, bound_slot::kPrinterPathSize);
  // Keeps one byte back for the NUL that ReadBoundSlot insists on: a path of 300 bytes is stored
  // as its first 255.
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
  bytes[bound_slot::kBookFlagsOffset] =
      slot.properties.tildesShown ? bound_slot::kTildesShownFlag : uint8_t{0};
  uint8_t* entries = bytes.data() + bound_slot::kGlyphEntriesOffset;
  // Wipes all entries first, since ReadGlyphs refuses a slot with anything left past the count.
  std::memset(entries, 0, bound_slot::kGlyphEntriesSize);
  uint8_t count = 0;
  // Going through the bytes upwards produces the rising order that ReadGlyphs demands. The bound
  // on `count` keeps the entries from running into the checksum; character 0 marks a byte without
  // a glyph.
  for (unsigned b = 0; b < 256 && count < kBookGlyphCapacity; ++b) {
    if (slot.properties.glyphs[b].character == 0) continue;
    WriteGlyphEntry(entries + count * bound_slot::kGlyphEntrySize, static_cast<uint8_t>(b),
                    slot.properties.glyphs[b]);
    ++count;
  }
  bytes[bound_slot::kGlyphCountOffset] = count;
  // Must stay last: a byte changed after the stamp makes ReadBoundSlot refuse the slot. The
  // version field is summed too, so it has to be in place before this call.
  StampSlotChecksum(bytes);
}
