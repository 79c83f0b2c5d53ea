// The manuscript image: a 36,946-byte ManuscriptHeader followed by a
// 64,512-byte TextBlock, 101,458 bytes in all. Every field lives at a fixed
// offset; 16-bit numbers are little-endian. The accessors below read and write
// the bytes directly, so nothing depends on how a compiler packs a struct.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/book_glyphs.h"
#include "common/counted_string.h"
#include "manuscript/fragment_table.h"
#include "manuscript/text_codes.h"

namespace layout {
inline constexpr size_t kHeaderSize = 36946;
inline constexpr size_t kTextBlockSize = 64512;
inline constexpr size_t kImageSize = kHeaderSize + kTextBlockSize;  // 101,458

inline constexpr size_t kReservedByte = 0;
inline constexpr size_t kLeftMargin = 1;
inline constexpr size_t kSchemeNumber = 2;
inline constexpr size_t kTitle = 3;  // counted string, capacity 30
inline constexpr size_t kHeadingCount = 34;
inline constexpr size_t kHeadingLines = 35;  // 3 x 41, capacity 40
inline constexpr size_t kMenuStyle = 158;
inline constexpr size_t kMenuCount = 159;
inline constexpr size_t kMenuTitles = 160;      // 56 x 41, capacity 40
inline constexpr size_t kReservedWords = 2456;  // 7 x 2
inline constexpr size_t kLineCount = 2470;
inline constexpr size_t kLineOffsets = 2472;  // entry n at 2470 + 2n
inline constexpr size_t kSectionCount = 36072;
inline constexpr size_t kSectionFirstLines = 36073;  // entry k at 36071 + 2k
inline constexpr size_t kCompressed = 36353;
inline constexpr size_t kInfoCount = 36354;
inline constexpr size_t kInfoLines = 36355;  // 10 x 59, capacity 58
inline constexpr size_t kOutputPermissions = 36945;

inline constexpr uint8_t kTitleCapacity = 30;
inline constexpr uint8_t kHeadingCapacity = 40;
inline constexpr uint8_t kMenuTitleCapacity = 40;
inline constexpr uint8_t kInfoLineCapacity = 58;

inline constexpr unsigned kMaxHeadings = 3;
inline constexpr unsigned kMaxMenuTitles = 56;
inline constexpr unsigned kMaxLines = 16800;
inline constexpr unsigned kMaxSections = 140;
inline constexpr unsigned kMaxInfoLines = 10;

// Where counted-string slot k (from 1) of a table starting at `first` begins:
// each slot is its length byte and `capacity` characters.
inline constexpr size_t SlotAt(size_t first, uint8_t capacity, unsigned k) {
  return first + (size_t{capacity} + 1) * (k - 1);
}
}  // namespace layout

// Values of the header's outputPermissions: the output commands the
// manuscript offers. Any other value offers neither.
inline constexpr uint8_t kOutputNone = 0;
inline constexpr uint8_t kOutputPrint = 1;
inline constexpr uint8_t kOutputFile = 2;
inline constexpr uint8_t kOutputBoth = 3;

inline constexpr bool OffersPrinting(uint8_t permissions) {
  return permissions == kOutputPrint || permissions == kOutputBoth;
}
inline constexpr bool OffersSendToFile(uint8_t permissions) {
  return permissions == kOutputFile || permissions == kOutputBoth;
}

// The whole image as bytes: header first, then the text block.
struct ManuscriptImage {
  std::array<uint8_t, layout::kImageSize> bytes{};
};

// Field access to the header of one image. A light view: copy it freely.
struct ManuscriptHeader {
  uint8_t* bytes;  // the image's first byte

  uint8_t reservedByte() const { return bytes[layout::kReservedByte]; }
  void setReservedByte(uint8_t v) { bytes[layout::kReservedByte] = v; }
  uint8_t leftMargin() const { return bytes[layout::kLeftMargin]; }
  void setLeftMargin(uint8_t v) { bytes[layout::kLeftMargin] = v; }
  uint8_t schemeNumber() const { return bytes[layout::kSchemeNumber]; }
  void setSchemeNumber(uint8_t v) { bytes[layout::kSchemeNumber] = v; }
  CountedString title() const { return Slot(layout::kTitle, layout::kTitleCapacity); }
  void setTitle(const CountedString& s) { SetSlot(layout::kTitle, layout::kTitleCapacity, s); }
  uint8_t headingCount() const { return bytes[layout::kHeadingCount]; }
  void setHeadingCount(uint8_t v) { bytes[layout::kHeadingCount] = v; }
  // Heading line k, 1 to 3.
  CountedString headingLine(unsigned k) const {
    return Slot(HeadingLineAt(k), layout::kHeadingCapacity);
  }
  void setHeadingLine(unsigned k, const CountedString& s) {
    SetSlot(HeadingLineAt(k), layout::kHeadingCapacity, s);
  }
  uint8_t menuStyle() const { return bytes[layout::kMenuStyle]; }
  void setMenuStyle(uint8_t v) { bytes[layout::kMenuStyle] = v; }
  uint8_t menuCount() const { return bytes[layout::kMenuCount]; }
  void setMenuCount(uint8_t v) { bytes[layout::kMenuCount] = v; }
  // MenuTitle k, 1 to 56.
  CountedString menuTitle(unsigned k) const {
    return Slot(MenuTitleAt(k), layout::kMenuTitleCapacity);
  }
  void setMenuTitle(unsigned k, const CountedString& s) {
    SetSlot(MenuTitleAt(k), layout::kMenuTitleCapacity, s);
  }
  // Reserved word k, 1 to 7.
  uint16_t reservedWord(unsigned k) const { return Word(layout::kReservedWords + 2 * (k - 1)); }
  void setReservedWord(unsigned k, uint16_t v) { SetWord(layout::kReservedWords + 2 * (k - 1), v); }
  uint16_t lineCount() const { return Word(layout::kLineCount); }
  void setLineCount(uint16_t v) { SetWord(layout::kLineCount, v); }
  // Offset in the text block of line n, 1 to 16,800.
  uint16_t lineOffset(unsigned n) const { return Word(layout::kLineCount + 2 * n); }
  void setLineOffset(unsigned n, uint16_t v) { SetWord(layout::kLineCount + 2 * n, v); }
  uint8_t sectionCount() const { return bytes[layout::kSectionCount]; }
  void setSectionCount(uint8_t v) { bytes[layout::kSectionCount] = v; }
  // First line of section k, 1 to 140.
  uint16_t sectionFirstLine(unsigned k) const {
    return Word(layout::kSectionFirstLines - 2 + 2 * k);
  }
  void setSectionFirstLine(unsigned k, uint16_t v) {
    SetWord(layout::kSectionFirstLines - 2 + 2 * k, v);
  }
  uint8_t compressed() const { return bytes[layout::kCompressed]; }
  void setCompressed(uint8_t v) { bytes[layout::kCompressed] = v; }
  uint8_t infoCount() const { return bytes[layout::kInfoCount]; }
  void setInfoCount(uint8_t v) { bytes[layout::kInfoCount] = v; }
  // InfoLine k, 1 to 10.
  CountedString infoLine(unsigned k) const {
    return Slot(InfoLineAt(k), layout::kInfoLineCapacity);
  }
  void setInfoLine(unsigned k, const CountedString& s) {
    SetSlot(InfoLineAt(k), layout::kInfoLineCapacity, s);
  }
  uint8_t outputPermissions() const { return bytes[layout::kOutputPermissions]; }
  void setOutputPermissions(uint8_t v) { bytes[layout::kOutputPermissions] = v; }

  // Raw access to a counted-string slot's length byte, for the in-place
  // trimming and cutting of menu titles.
  uint8_t& menuTitleLength(unsigned k) { return bytes[MenuTitleAt(k)]; }
  uint8_t* menuTitleChars(unsigned k) { return bytes + MenuTitleAt(k) + 1; }

 private:
  static constexpr size_t HeadingLineAt(unsigned k) {
    return layout::SlotAt(layout::kHeadingLines, layout::kHeadingCapacity, k);
  }
  static constexpr size_t MenuTitleAt(unsigned k) {
    return layout::SlotAt(layout::kMenuTitles, layout::kMenuTitleCapacity, k);
  }
  static constexpr size_t InfoLineAt(unsigned k) {
    return layout::SlotAt(layout::kInfoLines, layout::kInfoLineCapacity, k);
  }

  uint16_t Word(size_t at) const { return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8)); }
  void SetWord(size_t at, uint16_t v) {
    bytes[at] = static_cast<uint8_t>(v & 0xFF);
    bytes[at + 1] = static_cast<uint8_t>(v >> 8);
  }
  // A slot's length byte is clamped to its capacity on reading, so that a
  // damaged length never makes a reader run into the next slot.
  CountedString Slot(size_t at, uint8_t capacity) const {
    CountedString s;
    s.length = bytes[at] < capacity ? bytes[at] : capacity;
    for (unsigned i = 0; i < s.length; ++i) s.chars[i] = bytes[at + 1 + i];
    return s;
  }
  void SetSlot(size_t at, uint8_t capacity, const CountedString& s) {
    uint8_t n = s.length < capacity ? s.length : capacity;
    bytes[at] = n;
    for (unsigned i = 0; i < capacity; ++i) bytes[at + 1 + i] = i < n ? s.chars[i] : 0;
  }
};

inline ManuscriptHeader HeaderOf(ManuscriptImage& image) {
  return {image.bytes.data()};
}
inline const uint8_t* TextBlockOf(const ManuscriptImage& image) {
  return image.bytes.data() + layout::kHeaderSize;
}

// What a book carries beside its image: whether "~" is an ordinary character
// (a Markdown book, or a native one that asks for it) or the hidden one that
// is never shown, written or printed; and its own glyphs.
struct BookProperties {
  bool tildesShown = false;
  BookGlyphs glyphs{};
};

// The manuscript's program-wide record: the image the reader shows, bound once
// at start-up, then read by every part of the reader and changed only in
// memory; the fragment table its text was written with, which every
// expansion of a stored line reads; the book's properties; and the menu
// titles' common width (MenuTitleWidth) once EvenMenuTitles has evened them
// out.
struct BoundManuscript {
  ManuscriptImage image{};
  FragmentTable fragments = kFragmentTable;
  BookProperties properties;
  uint8_t menuTitleWidth = 0;
};

BoundManuscript& TheManuscript();
inline ManuscriptImage& BoundImage() {
  return TheManuscript().image;
}
inline ManuscriptHeader Header() {
  return HeaderOf(BoundImage());
}
inline const uint8_t* TextBlock() {
  return TextBlockOf(BoundImage());
}
inline const FragmentTable& BoundFragmentTable() {
  return TheManuscript().fragments;
}
inline const BookProperties& BoundBookProperties() {
  return TheManuscript().properties;
}
// True for a stored byte that is never shown, written or printed: "~" in a
// book whose tildes are hidden.
inline bool IsHiddenTilde(uint8_t b) {
  return b == code::kHidden && !TheManuscript().properties.tildesShown;
}

// The manuscript's reset: a copy of the given image becomes the bound one,
// written with the built-in fragment table, its titles not yet evened out
// (start-up, and tests).
void BindImage(const ManuscriptImage& image);

// The same for an image written with a fragment table of its own, and with
// the book's properties (by default: tildes hidden, no glyphs of its own).
void BindManuscript(const ManuscriptImage& image, const FragmentTable& table,
                    const BookProperties& properties = {});
