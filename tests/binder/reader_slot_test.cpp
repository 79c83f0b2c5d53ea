// Finding the one bound-manuscript slot in an executable, writing it, and
// the built reader and guide that carry it.
#include "binder/reader_slot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "binder/book_characters.h"
#include "tests/binder/binder_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A stand-in executable: filler bytes with a slot (marker and version) at
// each of the given offsets.
Bytes FakeExecutable(size_t size, std::vector<size_t> slots,
                     uint32_t version = bound_slot::kFormatVersion) {
  // Offsets count from the start of the file. The marker is copied with no check against the size,
  // so a caller must leave room for a whole marker after each offset it gives.
  Bytes file(size);
  // Stepping by 7 takes the filler through all 256 byte values (3, 10, 17 and so on), so bytes
  // that a write sets to zero stand out from bytes it left alone.
  for (size_t i = 0; i < size; ++i) file[i] = static_cast<uint8_t>(i * 7 + 3);
  auto marker = SlotMarker();
  for (size_t at : slots) {
    std::copy(marker.begin(), marker.end(), file.data() + at);
    // A slot too near the end of the file to reach its image gets the marker but no version.
    if (at + bound_slot::kImageOffset > size) continue;
    // The version is stored low byte first: version 7 becomes 07 00 00 00.
    for (size_t k = 0; k < 4; ++k)
      file[at + bound_slot::kVersionOffset + k] = (version >> (8 * k)) & 255;
  }
  return file;
}

// Counts raw byte matches wherever they lie. LocateSlot differs: it passes over a marker that
// falls inside a slot it has already found.
size_t Occurrences(const Bytes& file, const std::array<uint8_t, bound_slot::kMarkerSize>& m) {
  size_t count = 0;
  // The search resumes one byte after a hit, not one marker length after it, so overlapping copies
  // would be counted too. The increment runs only after a hit, when the iterator is not yet at the
  // end.
  for (auto at = file.begin(); (at = std::search(at, file.end(), m.begin(), m.end())) != file.end();
       ++at) {
    ++count;
  }
  return count;
}

// A case that expects success must put its slot at offset 1000, because the test compares the
// result with that fixed number.
struct SlotCase {
  std::string name;
  Bytes file;
  // Otherwise this is a part of the expected message, not the whole of it.
  std::string error;  // empty: the slot is found
};

class LocatingTheSlot : public testing::TestWithParam<SlotCase> {};

TEST_P(LocatingTheSlot, FindsExactlyOneOrSaysWhy) {
  std::string error;
  size_t offset = LocateSlot(GetParam().file, error);
  if (GetParam().error.empty()) {
    // A successful search must leave the error string empty, as callers tell success from failure
    // by that string.
    EXPECT_EQ(error, "");
    EXPECT_EQ(offset, 1000u);
  } else {
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
  }
}

std::vector<SlotCase> SlotCases() {
  // Three slot lengths leave room for two complete slots and the gaps around them, so the case
  // with two slots fails for their number and not for being cut short.
  const size_t big = 3 * bound_slot::kSlotSize;
  Bytes markerInImage = FakeExecutable(big, {1000});
  auto marker = SlotMarker();
  // The second marker starts 5000 bytes into the slot at 1000, so it belongs to that slot's
  // contents. In the case with two slots the second marker starts 10 bytes past the end of the
  // first slot and does count.
  std::copy(marker.begin(), marker.end(), markerInImage.begin() + 1000 + 5000);
  return {
      {"One", FakeExecutable(big, {1000}), ""},
      {"MarkerInsideTheSlotIsItsImage", markerInImage, ""},
      {"None", FakeExecutable(big, {}), "no bound-manuscript slot found"},
      {"Two", FakeExecutable(big, {1000, 1000 + bound_slot::kSlotSize + 10}),
       "2 bound-manuscript slots found where a reader has exactly one"},
      {"CutShort", FakeExecutable(bound_slot::kSlotSize, {1000}), "cut short"},
      {"OtherVersion", FakeExecutable(big, {1000}, 7), "has version 7"},
      // A reader from before fragment tables travelled with the image cannot
      // be bound: it would read a table from bytes it does not have.
      {"FirstVersion", FakeExecutable(big, {1000}, 1), "has version 1"},
  };
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LocatingTheSlot, testing::ValuesIn(SlotCases()),
                         [](const auto& param_info) { return param_info.param.name; });

// A table unlike the built-in one: code k stands for k % 5 + 1 letters.
FragmentTable OddTable() {
  // Zeroing the table first gives the bytes after each entry's letters a known value; the tests
  // compare whole tables, unused bytes included.
  FragmentTable table{};
  for (unsigned k = 0; k < kFragmentCount; ++k) {
    // Byte 0 of an entry is its length and the letters follow from byte 1. Code 7 gives 7 % 5 + 1
    // = 3, so its entry is 3, 'h', 'h', 'h'.
    table[k][0] = static_cast<uint8_t>(k % 5 + 1);
    for (unsigned i = 1; i <= table[k][0]; ++i) table[k][i] = static_cast<uint8_t>('a' + k % 26);
  }
  return table;
}

TEST(ReaderSlot, WriteThenReadGivesTheImagePrinterPathAndTable) {
  for (bool own : {true, false}) {
    SCOPED_TRACE(own ? "own table" : "built-in table");
    // Two slot lengths with the slot at 1000 leave filler both before and after it, which the
    // comparisons at the end of the test need to detect a write outside the slot.
    Bytes file = FakeExecutable(2 * bound_slot::kSlotSize, {1000});
    Bytes before = file;
    // A BoundSlot holds a whole image and a table, so the tests create it on the heap rather than
    // take that much stack.
    auto slot = std::make_unique<BoundSlot>();
    // A period of 251 does not divide 256 or other powers of two, so an image shifted or repeated
    // by a block of such a size would not compare equal.
    for (size_t i = 0; i < slot->image.bytes.size(); ++i)
      slot->image.bytes[i] = static_cast<uint8_t>(i % 251);
    slot->printerPath = "/dev/usb/lp1";
    slot->ownTable = own;
    slot->table = own ? OddTable() : kFragmentTable;
    WriteSlot(file, 1000, *slot);

    auto back = std::make_unique<BoundSlot>();
    ASSERT_EQ(ReadSlot(file, 1000, *back), "");
    EXPECT_TRUE(back->image.bytes == slot->image.bytes);
    EXPECT_EQ(back->printerPath, "/dev/usb/lp1");
    EXPECT_EQ(back->ownTable, own);
    EXPECT_TRUE(back->table == slot->table);
    // The rest of the path field is zero, and so is the table of a slot
    // that has none; nothing outside the slot changed.
    size_t path = 1000 + bound_slot::kPrinterPathOffset;
    // The path has 12 characters, so the zeros must begin at its thirteenth byte. The filler put
    // other values there beforehand, which shows that the write clears the rest of the field.
    for (size_t i = path + 12; i < path + bound_slot::kPrinterPathSize; ++i) ASSERT_EQ(file[i], 0);
    EXPECT_EQ(file[1000 + bound_slot::kTableKindOffset], own ? 1 : 0);
    if (!own) {
      for (size_t i = 0; i < bound_slot::kTableSize; ++i)
        ASSERT_EQ(file[1000 + bound_slot::kTableOffset + i], 0);
    }
    // This comparison stops where the image begins, so it also covers the start of the slot:
    // writing must leave the marker and version as they were.
    EXPECT_TRUE(
        std::equal(before.begin(), before.begin() + 1000 + bound_slot::kImageOffset, file.begin()));
    EXPECT_TRUE(std::equal(before.begin() + 1000 + bound_slot::kSlotSize, before.end(),
                           file.begin() + 1000 + bound_slot::kSlotSize));
  }
}

// A reader bound before tables travelled with the image has a slot that ends
// after the printer path; it is read with the built-in table, for extraction.
TEST(ReaderSlot, AFirstVersionSlotIsReadWithTheBuiltInTable) {
  // The file stops exactly where a first-version slot does, so a reader that asked for the length
  // of the current format would fail here.
  const size_t end = 1000 + bound_slot::kFirstVersionSlotSize;
  Bytes file = FakeExecutable(end, {1000}, bound_slot::kFirstVersion);
  std::fill(file.begin() + 1000 + bound_slot::kImageOffset,
            file.begin() + 1000 + bound_slot::kPrinterPathOffset, uint8_t{'t'});
  const std::string path = "/dev/lp7";
  std::copy(path.begin(), path.end(), file.begin() + 1000 + bound_slot::kPrinterPathOffset);
  // Filler follows the path, so without this zero the path would have no end where the test
  // expects one.
  file[1000 + bound_slot::kPrinterPathOffset + path.size()] = 0;

  std::string error;
  // The third argument lets the search accept the first version. Without it the same version is
  // refused, as the FirstVersion case above shows.
  EXPECT_EQ(LocateSlot(file, error, bound_slot::kFirstVersion), 1000u);
  ASSERT_EQ(error, "");
  auto slot = std::make_unique<BoundSlot>();
  // Set to the opposite of the expected value, so the check below passes only if ReadSlot really
  // assigns the field.
  slot->ownTable = true;
  ASSERT_EQ(ReadSlot(file, 1000, *slot), "");
  EXPECT_FALSE(slot->ownTable);
  EXPECT_TRUE(slot->table == kFragmentTable);
  EXPECT_EQ(slot->printerPath, path);
  EXPECT_EQ(slot->image.bytes[0], 't');
}

// A sound slot with two glyphs of the book's own, tildes shown.
std::unique_ptr<BoundSlot> SlotWithGlyphs() {
  // The tests of damaged fields build on this slot: byte 1 has the first glyph entry and byte 0xE0
  // the second, and changing either glyph changes what those cases damage.
  auto slot = std::make_unique<BoundSlot>();
  slot->printerPath = "/dev/lp0";
  slot->properties.tildesShown = true;
  slot->properties.glyphs[1] = {U'ń', 'n', {'n'}};
  slot->properties.glyphs[0xE0] = {U'©', '?', {'(', 'C', ')'}};
  return slot;
}

TEST(ReaderSlot, TheBooksPropertiesTravelAndTheChecksumCoversThem) {
  Bytes file = FakeExecutable(2 * bound_slot::kSlotSize, {1000});
  WriteSlot(file, 1000, *SlotWithGlyphs());
  auto back = std::make_unique<BoundSlot>();
  ASSERT_EQ(ReadSlot(file, 1000, *back), "");
  EXPECT_TRUE(back->properties.tildesShown);
  EXPECT_EQ(back->properties.glyphs[1].character, U'ń');
  EXPECT_EQ(back->properties.glyphs[0xE0].LongForm(), "(C)");
  EXPECT_EQ(back->properties.glyphs[0xE0].standIn, '?');
  // Bytes without a glyph must come back with character 0, which is how an unused place in the
  // glyph array is told from a used one.
  for (unsigned b = 0; b < 256; ++b) {
    if (b != 1 && b != 0xE0) {
      ASSERT_EQ(back->properties.glyphs[b].character, 0u) << b;
    }
  }
  // The slot stores a count and then just the glyphs in use, not 256 places. Each entry opens with
  // the byte it belongs to, so the first entry here starts with 1.
  EXPECT_EQ(file[1000 + bound_slot::kGlyphCountOffset], 2);
  EXPECT_EQ(file[1000 + bound_slot::kGlyphEntriesOffset], 1);
}

// Each damage the checksum cannot see (it is stamped again after the damage)
// is still refused by the field checks, and the checksum refuses the rest.
TEST(ReaderSlot, DamagedFieldsAreRefusedAndTheContentsLeftAlone) {
  // The second entry, for byte 0xE0. Damaging it while the first stays sound lets a case set the
  // two against each other.
  const size_t entry2 = bound_slot::kGlyphEntriesOffset + bound_slot::kGlyphEntrySize;
  // A character takes four bytes, low byte first. The bytes 44 01 00 00 spell U+0144, the ń that
  // byte 1 already has, which makes the case of one character for two bytes.
  const size_t character2 = entry2 + bound_slot::kGlyphCharacter;
  const struct {
    const char* what;
    // Counted from the start of the slot. The test places the slot at offset 0, so the same number
    // also serves as a position in the file.
    size_t offset;
    std::vector<uint8_t> bytes;
    const char* error;
    bool stamped = true;  // the checksum made to fit the damage
  } cases[] = {
      {"a table kind that is neither", bound_slot::kTableKindOffset, {2}, "fragment table kind 2"},
      {"a printer path without its end", bound_slot::kPrinterPathOffset,
       std::vector<uint8_t>(bound_slot::kPrinterPathSize, 'p'), "has no end"},
      {"an unknown version", bound_slot::kVersionOffset, {9}, "has version 9"},
      {"a checksum mismatch", bound_slot::kImageOffset + 500, {0x55}, "checksum", false},
      {"a changed checksum", bound_slot::kChecksumOffset, {0}, "checksum", false},
      {"unknown book flags", bound_slot::kBookFlagsOffset, {3}, "book flags 3"},
      {"a glyph count out of range", bound_slot::kGlyphCountOffset, {130}, "130 glyphs"},
      {"a count short of the entries", bound_slot::kGlyphCountOffset, {1}, "past the count"},
      {"two entries for one byte", entry2, {1}, "two glyph entries for byte 1"},
      {"entries out of order", bound_slot::kGlyphEntriesOffset, {0xE1}, "rising byte order"},
      {"a stored code given a glyph", entry2, {6}, "byte 6 cannot carry"},
      {"the tab given a glyph", bound_slot::kGlyphEntriesOffset, {9}, "byte 9 cannot carry"},
      {"a frame glyph given a glyph", entry2, {0xC9}, "byte 201 cannot carry"},
      {"an ASCII byte given a glyph", bound_slot::kGlyphEntriesOffset, {'A'}, "byte 65 cannot"},
      {"a wide character", character2, {0x2D, 0x4E, 0x00, 0x00}, "two columns wide"},
      {"an emoji", character2, {0x2C, 0xF6, 0x01, 0x00}, "two columns wide"},
      {"a character past Unicode", character2, {0x00, 0x00, 0x11, 0x00}, "not a character beyond"},
      {"a surrogate", character2, {0x00, 0xD8, 0x00, 0x00}, "not a character beyond"},
      {"a glyph of the code page", character2, {0xE9, 0x00, 0x00, 0x00}, "not a character beyond"},
      {"a control character", character2, {0x85, 0x00, 0x00, 0x00}, "not a character beyond"},
      {"one character for two bytes", character2, {0x44, 0x01, 0x00, 0x00}, "the same character"},
      {"a control stand-in", entry2 + bound_slot::kGlyphStandIn, {0x1B}, "no plain stand-in"},
      {"a tilde stand-in", entry2 + bound_slot::kGlyphStandIn, {'~'}, "no plain stand-in"},
      {"an empty plain form", entry2 + bound_slot::kGlyphLongForm, {0}, "no plain form"},
      {"a plain form with a gap",
       entry2 + bound_slot::kGlyphLongForm + 1,
       {0, 'x'},
       "no plain form"},
      {"a plain form with a control", entry2 + bound_slot::kGlyphLongForm, {0x07}, "no plain form"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes file = FakeExecutable(bound_slot::kSlotSize + 10, {0});
    WriteBoundSlot(file, *SlotWithGlyphs());
    // The undamaged slot must read cleanly first; otherwise a refusal below could have a cause
    // other than the damage.
    ASSERT_EQ(ReadBoundSlot(file, *std::make_unique<BoundSlot>()), "");
    std::copy(c.bytes.begin(), c.bytes.end(), file.begin() + static_cast<ptrdiff_t>(c.offset));
    // Without a fresh checksum the mismatch could be reported in place of the field error that the
    // case names.
    if (c.stamped) StampSlotChecksum(file);
    auto slot = std::make_unique<BoundSlot>();
    // A marker value for the caller's slot: a refused read must not have copied part of the
    // damaged contents into it.
    slot->printerPath = "untouched";
    const std::string error = ReadBoundSlot(file, *slot);
    EXPECT_NE(error, "");
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(slot->printerPath, "untouched");
  }
  // Too few bytes for the version it gives.
  Bytes shortSlot = FakeExecutable(bound_slot::kSlotSize - 1, {0});
  // The version is intact and just the last byte is missing, so the length check has to be exact.
  auto slot = std::make_unique<BoundSlot>();
  EXPECT_EQ(ReadBoundSlot(shortSlot, *slot), "the slot is cut short");
}

// Edits that keep every field valid (the table kind set to 0, one line
// offset changed, one byte of text) are what the checksum is for: forty
// random byte changes anywhere past the marker are all refused.
TEST(ReaderSlot, RandomByteChangesAreAllRefused) {
  Bytes sound = FakeExecutable(bound_slot::kSlotSize, {0});
  WriteBoundSlot(sound, *SlotWithGlyphs());
  // A fixed seed gives the same forty changes on each run, so a failure can be repeated; the trace
  // names the byte.
  uint32_t state = 12345;
  for (int i = 0; i < 40; ++i) {
    state = state * 1103515245u + 12345u;
    // The low bits of such a generator repeat in short cycles, so the position is taken from the
    // bits above them.
    const size_t at = bound_slot::kVersionOffset + (state >> 8) % (sound.size() - 16);
    // The value lies between 1 and 255, never 0, so the XOR below is certain to alter the byte.
    const auto change = static_cast<uint8_t>(1 + (state >> 3) % 255);
    Bytes file = sound;
    file[at] = static_cast<uint8_t>(file[at] ^ change);
    SCOPED_TRACE("byte " + std::to_string(at));
    EXPECT_NE(ReadBoundSlot(file, *std::make_unique<BoundSlot>()), "");
  }
}

// The reader cannot ask a character database; its coarse guard must never
// call wide what the binder's database calls one column wide.
TEST(ReaderSlot, TheReadersWidthGuardAgreesWithTheBindersDatabase) {
  unsigned checked = 0;
  for (char32_t c = 0xA0; c <= 0x10FFFF; ++c) {
    // Surrogates are not characters, and the database's wide or zero-width characters are outside
    // the promise tested here: the guard may refuse those as it likes.
    if ((c >= 0xD800 && c <= 0xDFFF) || !IsOneColumnCharacter(c)) continue;
    BookGlyph glyph{c, 'x', {'x'}};
    const std::string problem = CheckBookGlyph(1, glyph);
    // Refusing a character that the code page already has, such as é, is correct and tolerated. A
    // complaint about width fails the test.
    ASSERT_TRUE(problem.empty() || problem.find("not a character beyond") != std::string::npos)
        << std::hex << static_cast<uint32_t>(c) << ": " << problem;
    ++checked;
  }
  // Keeps the loop from passing for want of work, as it would if the database called hardly any
  // character one column wide.
  EXPECT_GT(checked, 10000u);
}

TEST(ReaderSlot, PrinterPathRules) {
  struct Case {
    std::string path;
    std::string problem;  // empty: accepted
  };
  // The longest accepted path is a slash and 254 letters, 255 bytes; one more letter is refused.
  // Byte positions in messages count from 1, so the line feed after the eight bytes of "/dev/lp0"
  // is byte 9. C2 9B is valid UTF-8 for a control character, while 9B alone is not UTF-8, hence
  // two different messages.
  const Case cases[] = {
      {"/dev/lp0", ""},
      {"/dev/usb/lp1", ""},
      {"/" + std::string(254, 'p'), ""},
      {"/dev/drucker-\xC3\xBC", ""},  // "ü": printable UTF-8
      {"", "must be an absolute path"},
      {"lp0", "must be an absolute path"},
      {"/" + std::string(255, 'p'), "is 256 bytes long; at most 255 fit"},
      {std::string("/dev/\0lp", 8), "holds a NUL"},
      {"/dev/lp0\n", "holds the control character U+000A (byte 9)"},
      {"/dev/\x1B]0;x\x07", "holds the control character U+001B (byte 6)"},
      {"/dev/lp\x7F", "holds the control character U+007F (byte 8)"},
      {"/dev/\xC2\x9B"
       "2J",
       "holds the control character U+009B (byte 6)"},
      {"/dev/\x9B"
       "2J",
       "is not UTF-8 text (byte 6 is 0x9B)"},
      {"/dev/lp\xC3", "is not UTF-8 text (byte 8 is 0xC3)"},
  };
  for (const Case& c : cases) {
    std::string problem = CheckPrinterPath(c.path);
    if (c.problem.empty()) {
      EXPECT_EQ(problem, "") << testing::PrintToString(c.path);
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos)
          << testing::PrintToString(c.path) << ": " << problem;
    }
  }
}

TEST(BuiltReader, HoldsTheMarkerExactlyOnceAndAnEmptySlot) {
  Bytes reader = ReadBytes(BinaryDir() / "bin" / "reader");
  // A second copy elsewhere in the program, for example as a constant in its code, would make
  // LocateSlot count two slots and refuse the reader.
  EXPECT_EQ(Occurrences(reader, SlotMarker()), 1u);
  std::string error;
  size_t offset = LocateSlot(reader, error);
  ASSERT_EQ(error, "");
  auto slot = std::make_unique<BoundSlot>();
  // Reading includes the checksum, so even a slot with no manuscript must be built with one that
  // fits.
  ASSERT_EQ(ReadSlot(reader, offset, *slot), "");
  EXPECT_EQ(slot->printerPath, "/dev/lp0");
  EXPECT_FALSE(slot->ownTable);
  EXPECT_TRUE(std::all_of(slot->image.bytes.begin(), slot->image.bytes.end(),
                          [](uint8_t b) { return b == 0; }));
}

TEST(BuiltReader, TheBinderItselfHoldsNoMarker) {
  // The whole file is searched, so a marker stored as a plain constant would be found even where
  // no slot surrounds it.
  Bytes binder = ReadBytes(BinaryDir() / "bin" / "binder");
  EXPECT_EQ(Occurrences(binder, SlotMarker()), 0u);
}

TEST(BuiltReader, UnboundReaderSaysSo) {
  BinderResult r = RunProgram(BinaryDir() / "bin" / "reader", {});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no manuscript is bound into this reader"), std::string::npos) << r.err;
}

// The build binds manuscripts/guide.md as it stands, with the table trained
// for it, and the guide runs: with its output going to a pipe it writes two
// empty lines and then every line.
TEST(BuiltReader, TheGuideCarriesTheGuideSource) {
  // The test binds the guide's source again itself and compares the result with the built program,
  // so binding and table training must give the same result each time for the same text.
  BindOutcome guide =
      BindMarkdown(ReadText(SourceDir() / "manuscripts" / "guide.md"), TableRequest::kBook);
  ASSERT_TRUE(guide.written) << guide.messages;
  EXPECT_TRUE(guide.table.own);
  Bytes bound = ReadBytes(BinaryDir() / "guide");
  std::string error;
  size_t offset = LocateSlot(bound, error);
  ASSERT_EQ(error, "");
  auto slot = std::make_unique<BoundSlot>();
  ASSERT_EQ(ReadSlot(bound, offset, *slot), "");
  EXPECT_TRUE(slot->image.bytes == guide.image->bytes);
  EXPECT_TRUE(slot->ownTable);
  EXPECT_TRUE(slot->table == guide.table.table);
  EXPECT_TRUE(slot->properties.tildesShown);
  EXPECT_TRUE(slot->properties.glyphs == guide.source.glyphs);
  EXPECT_EQ(slot->printerPath, "/dev/lp0");
  ASSERT_GE(guide.header().menuCount(), 3);

  BinderResult r = RunProgram(BinaryDir() / "guide", {});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), guide.header().lineCount());
  // Output to a pipe must contain no carriage return at all, neither at line ends nor within a
  // line.
  EXPECT_EQ(r.out.find('\r'), std::string::npos);
}

}  // namespace
