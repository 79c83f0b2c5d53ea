// The byte layout of the manuscript image: every accessor must touch exactly
// the bytes at its field's offset, little-endian for 16-bit numbers.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "manuscript/manuscript_image.h"

namespace {

using ByteMap = std::map<size_t, uint8_t>;

// The non-zero bytes of an image, by offset.
ByteMap NonZeroBytes(const ManuscriptImage& image) {
  // The tests rely on a new image being all zero, so that this map holds just what a write
  // changed. A zero written over a zero does not show, which is why the cases write values whose
  // bytes are not zero.
  ByteMap bytes;
  for (size_t i = 0; i < image.bytes.size(); ++i) {
    if (image.bytes[i] != 0) bytes[i] = image.bytes[i];
  }
  return bytes;
}

struct FieldCase {
  std::string name;
  // The header is passed by value, yet its setters change the image it was made from: it is a view
  // of those bytes, not a copy.
  std::function<void(ManuscriptHeader)> write;
  ByteMap expected;
};

CountedString Text(const char* s) {
  return Counted(s);
}

TEST(ImageLayout, SizesOfHeaderBlockAndImage) {
  // The last header field is the single byte at 36945, so the header is 36946 bytes long and the
  // text block begins at that offset; 36946 + 64512 = 101458 leaves no room for padding.
  EXPECT_EQ(layout::kHeaderSize, 36946u);
  EXPECT_EQ(layout::kTextBlockSize, 64512u);
  EXPECT_EQ(sizeof(ManuscriptImage), 101458u);
  ManuscriptImage image;
  EXPECT_EQ(TextBlockOf(image) - image.bytes.data(), 36946);
}

TEST(ImageLayout, EachFieldWritesOnlyItsOwnBytes) {
  const std::vector<FieldCase> cases = {
      {"reservedByte", [](ManuscriptHeader h) { h.setReservedByte(1); }, {{0, 1}}},
      {"leftMargin", [](ManuscriptHeader h) { h.setLeftMargin(79); }, {{1, 79}}},
      {"schemeNumber", [](ManuscriptHeader h) { h.setSchemeNumber(18); }, {{2, 18}}},
      {"title", [](ManuscriptHeader h) { h.setTitle(Text("Ab")); }, {{3, 2}, {4, 'A'}, {5, 'b'}}},
      {"headingCount", [](ManuscriptHeader h) { h.setHeadingCount(3); }, {{34, 3}}},
      {"heading 1",
       [](ManuscriptHeader h) { h.setHeadingLine(1, Text("H")); },
       {{35, 1}, {36, 'H'}}},
      {"heading 3",
       [](ManuscriptHeader h) { h.setHeadingLine(3, Text("H")); },
       {{117, 1}, {118, 'H'}}},
      {"menuStyle", [](ManuscriptHeader h) { h.setMenuStyle(2); }, {{158, 2}}},
      {"menuCount", [](ManuscriptHeader h) { h.setMenuCount(56); }, {{159, 56}}},
      {"menu title 1",
       [](ManuscriptHeader h) { h.setMenuTitle(1, Text("M")); },
       {{160, 1}, {161, 'M'}}},
      {"menu title 56",
       [](ManuscriptHeader h) { h.setMenuTitle(56, Text("M")); },
       {{2415, 1}, {2416, 'M'}}},
      {"reserved word 1",
       [](ManuscriptHeader h) { h.setReservedWord(1, 0x1234); },
       {{2456, 0x34}, {2457, 0x12}}},
      {"reserved word 7",
       [](ManuscriptHeader h) { h.setReservedWord(7, 0xABCD); },
       {{2468, 0xCD}, {2469, 0xAB}}},
      {"lineCount",
       [](ManuscriptHeader h) { h.setLineCount(16800); },
       {{2470, 0xA0}, {2471, 0x41}}},
      {"line 1 offset",
       [](ManuscriptHeader h) { h.setLineOffset(1, 0x0102); },
       {{2472, 0x02}, {2473, 0x01}}},
      {"line 16800 offset",
       [](ManuscriptHeader h) { h.setLineOffset(16800, 0xFBFF); },
       {{36070, 0xFF}, {36071, 0xFB}}},
      {"sectionCount", [](ManuscriptHeader h) { h.setSectionCount(140); }, {{36072, 140}}},
      {"section 1",
       [](ManuscriptHeader h) { h.setSectionFirstLine(1, 0x0304); },
       {{36073, 0x04}, {36074, 0x03}}},
      {"section 140",
       [](ManuscriptHeader h) { h.setSectionFirstLine(140, 0x0506); },
       {{36351, 0x06}, {36352, 0x05}}},
      {"compressed", [](ManuscriptHeader h) { h.setCompressed(1); }, {{36353, 1}}},
      {"infoCount", [](ManuscriptHeader h) { h.setInfoCount(10); }, {{36354, 10}}},
      {"info line 1",
       [](ManuscriptHeader h) { h.setInfoLine(1, Text("I")); },
       {{36355, 1}, {36356, 'I'}}},
      {"info line 10",
       [](ManuscriptHeader h) { h.setInfoLine(10, Text("I")); },
       {{36886, 1}, {36887, 'I'}}},
      {"outputPermissions", [](ManuscriptHeader h) { h.setOutputPermissions(4); }, {{36945, 4}}},
  };
  for (const FieldCase& c : cases) {
    // Each case needs a fresh image, or bytes from earlier cases would appear in its map.
    // Comparing whole maps catches a stray byte as well as a missing one.
    ManuscriptImage image;
    c.write(HeaderOf(image));
    EXPECT_EQ(NonZeroBytes(image), c.expected) << c.name;
  }
}

TEST(ImageLayout, ReadersSeeTheRawBytes) {
  ManuscriptImage image;
  image.bytes[2470] = 0x34;
  image.bytes[2471] = 0x12;
  // Line offsets take two bytes each and follow the count at 2470, so line n is at 2470 + 2 * n.
  // Section n is likewise at 36071 + 2 * n, since the one-byte section count is at 36072.
  image.bytes[2470 + 2 * 7] = 0xFF;
  image.bytes[2470 + 2 * 7 + 1] = 0xFB;
  image.bytes[36071 + 2 * 3] = 0x01;
  image.bytes[36071 + 2 * 3 + 1] = 0x02;
  image.bytes[160 + 41 * 4] = 3;
  image.bytes[160 + 41 * 4 + 1] = 'a';
  image.bytes[160 + 41 * 4 + 2] = 'b';
  image.bytes[160 + 41 * 4 + 3] = 'c';
  const ManuscriptHeader h = HeaderOf(image);
  EXPECT_EQ(h.lineCount(), 0x1234);
  EXPECT_EQ(h.lineOffset(7), 0xFBFF);
  EXPECT_EQ(h.sectionFirstLine(3), 0x0201);
  EXPECT_EQ(ToStdString(h.menuTitle(5)), "abc");
}

// A slot filled to capacity must end right before the next field.
TEST(ImageLayout, FullSlotsStayInsideTheirCapacity) {
  struct SlotCase {
    std::string name;
    std::function<void(ManuscriptHeader, const CountedString&)> write;
    uint8_t capacity;
    size_t lengthAt;
  };
  const std::vector<SlotCase> cases = {
      {"title", [](ManuscriptHeader h, const CountedString& s) { h.setTitle(s); }, 30, 3},
      {"heading 3", [](ManuscriptHeader h, const CountedString& s) { h.setHeadingLine(3, s); }, 40,
       117},
      {"menu title 56", [](ManuscriptHeader h, const CountedString& s) { h.setMenuTitle(56, s); },
       40, 2415},
      {"info line 10", [](ManuscriptHeader h, const CountedString& s) { h.setInfoLine(10, s); }, 58,
       36886},
  };
  for (const SlotCase& c : cases) {
    ManuscriptImage image;
    // Five characters too many force the setter to cut the text, and the stored length must be cut
    // with it: 30 rather than 35 for the title.
    c.write(HeaderOf(image), Counted(std::string(c.capacity + 5, 'x')));
    ByteMap expected = {{c.lengthAt, c.capacity}};
    for (size_t i = 1; i <= c.capacity; ++i) expected[c.lengthAt + i] = 'x';
    EXPECT_EQ(NonZeroBytes(image), expected) << c.name;
  }
}

TEST(ImageLayout, BindImageCopiesIntoTheBoundImage) {
  ManuscriptImage image;
  HeaderOf(image).setLineCount(42);
  image.bytes[layout::kHeaderSize] = 'Q';
  BindImage(image);
  HeaderOf(image).setLineCount(7);  // the bound copy must not follow
  EXPECT_EQ(Header().lineCount(), 42);
  EXPECT_EQ(TextBlock()[0], 'Q');
}

}  // namespace
