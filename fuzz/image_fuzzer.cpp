// Fuzz target: any bytes as a bound manuscript image and the fragment table
// bound with it, laid out as they follow each other in the bound-manuscript
// slot: the 101,458-byte image, the table kind byte (odd: the table that
// follows, even: the built-in one), the 768-byte table, the book flags, the
// glyph count and the book's glyph entries. Shorter inputs are padded with
// zeros (an image alone is read with the built-in table and no glyphs of its
// own), longer ones cut; the slot is given a true checksum. The start-up
// checks either refuse the slot, the image or its table, or every line of
// the image expands and lays out within bounds at every horizontal shift the
// reader can reach, and its pipe text and T-file lines hold no control code
// and none of the book's own glyph bytes. An image that the binder's extract
// takes gives a source that binds again with the same table, without an
// error, to an image of that same source, with the same glyphs.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "binder/bind_statistics.h"
#include "binder/book_source.h"
#include "binder/diagnostics.h"
#include "binder/image_writer.h"
#include "binder/source_extractor.h"
#include "binder/source_parser.h"
#include "manuscript/bound_slot_format.h"
#include "manuscript/image_validation.h"
#include "manuscript/line_expansion.h"
#include "manuscript/line_index.h"
#include "manuscript/manuscript_image.h"
#include "output/output_line.h"
#include "output/pipe_output.h"

namespace {

constexpr unsigned kWidestShift = 193;  // Tab's limit in the main loop

// Checking a line costs about its stored length for each of its two
// expansions and 194 layouts. The start-up check lets lines overlap (several
// may start inside one long run of bytes), so the work is bounded by what
// lines laid one after another can hold: every line of an image whose stored
// lines fit the block once is checked, and of the others as many as that.
constexpr size_t kChecksPerLine = 2 + kWidestShift + 1;
constexpr size_t kCheckBudget = kChecksPerLine * layout::kTextBlockSize;

[[noreturn]] void Fail(uint16_t line, const char* what, unsigned shift = 0) {
  std::fprintf(stderr, "image fuzzer: line %u, shift %u: %s\n", line, shift, what);
  std::abort();
}

bool NeverShown(uint8_t b) {
  return b == code::kEndOfLine || b == code::kTab || IsHiddenTilde(b) || IsAttributeCode(b);
}

bool HasByte(const CountedString& text, bool (*test)(uint8_t)) {
  for (unsigned i = 0; i < text.length; ++i) {
    if (test(text.chars[i])) return true;
  }
  return false;
}

// The characters a row shows, blanks left out, must appear in that order in
// the line's plain text: both come from one reading of the stored bytes.
bool ShownInOrder(const TextRow& row, const CountedString& plain) {
  unsigned at = 0;
  for (const TextCell& cell : row) {
    if (cell.character == ' ') continue;
    while (at < plain.length && plain.chars[at] != cell.character) ++at;
    if (at == plain.length) return false;
    ++at;
  }
  return true;
}

void CheckRow(uint16_t n, unsigned shift, const TextRow& row, const CountedString& plain) {
  for (const TextCell& cell : row) {
    if (cell.role != CellRole::kBody && cell.role != CellRole::kEmphasis) {
      Fail(n, "a cell has no valid role", shift);
    }
    if (NeverShown(cell.character)) Fail(n, "a code byte is shown as a character", shift);
  }
  if (shift > 0 && (row[0].character != ' ' || row[0].role != CellRole::kBody)) {
    Fail(n, "column 1 of a shifted row is not a blank body cell", shift);
  }
  // A plain text cut at 255 characters may end before what the row shows.
  if (plain.length < kCountedStringCapacity && !ShownInOrder(row, plain)) {
    Fail(n, "the row shows characters the plain text does not have", shift);
  }
}

void CheckLine(uint16_t n) {
  const CountedString plain = ExpandLine(n, false);
  const CountedString coded = ExpandLine(n, true);
  if (HasByte(plain, IsAttributeCode)) Fail(n, "plain text keeps an attribute code");
  if (HasByte(coded, [](uint8_t b) { return b == code::kEndOfLine; })) {
    Fail(n, "the expansion runs past the end of the line");
  }
  if (coded.length < plain.length) Fail(n, "keeping the codes shortened the text");
  for (unsigned shift = 0; shift <= kWidestShift; ++shift) {
    CheckRow(n, shift, LayoutTextRow(n, static_cast<uint8_t>(shift)), plain);
  }
}

// Stored bytes of a line up to its carriage return, the marker included.
size_t StoredLength(uint16_t offset) {
  const uint8_t* block = TextBlock();
  size_t at = offset;
  while (at < layout::kTextBlockSize && block[at] != code::kEndOfLine) ++at;
  return at - offset;
}

void CheckSections(uint16_t lineCount) {
  const ManuscriptHeader h = Header();
  auto check = [&](unsigned line) {
    if (line < 1 || line > lineCount) return;
    const uint16_t first = SectionFirstLine(static_cast<uint16_t>(line));
    const uint16_t last = SectionLastLine(static_cast<uint16_t>(line));
    if (first < 1 || first > lineCount || last < 1 || last > lineCount || first > last) {
      Fail(static_cast<uint16_t>(line), "the section lookup leaves the manuscript");
    }
  };
  check(1);
  check(lineCount);
  for (unsigned k = 1; k <= h.sectionCount(); ++k) {
    check(h.sectionFirstLine(k) - 1u);
    check(h.sectionFirstLine(k));
  }
}

// A slot no binder wrote may give glyphs its text would not be given: the
// binder's extract refuses it, and so does this check.
void CheckExtractBindsBack(const ManuscriptImage& image, const FragmentTable& table,
                           const BookProperties& book) {
  if (!CheckExtractable(image, table).empty()) return;
  const std::string source = ExtractSource(image, table, book);
  Diagnostics diagnostics;
  const BoundSource bound = ReadBookSource(source, SourceKind::kNative, {}, diagnostics);
  if (bound.glyphs != book.glyphs) return;
  static ManuscriptImage again;
  BindStatistics statistics;
  if (!WriteImage(bound, table, again, statistics, diagnostics) || diagnostics.HasErrors()) {
    Fail(0, "an extracted source does not bind again");
  }
  if (ExtractSource(again, table, book) != source) {
    Fail(0, "an extracted source binds to another image");
  }
}

// The plain text of line n in the pipe (both kinds of locale) and in a T
// file: no control code but the line ends, and no byte of the book's own
// glyphs left in the code page 437 file.
void CheckOutputs(uint16_t n, const PipeGlyphs& utf8, const PipeGlyphs& ascii) {
  const CountedString plain = ExpandLine(n, false);
  for (const PipeGlyphs* glyphs : {&utf8, &ascii}) {
    std::string bytes;
    AppendShownLine(0, plain, *glyphs, bytes);
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
      const auto b = static_cast<uint8_t>(bytes[i]);
      if (b < 32 || b == 127) Fail(n, "the pipe text holds a control code");
      if (glyphs == &ascii && b > 127) Fail(n, "the plain pipe text is not ASCII");
    }
  }
  std::string file;
  AppendTextFileLine(ExpandLine(n, true), file);
  for (size_t i = 0; i + 2 < file.size(); ++i) {
    if (BoundBookProperties().glyphs[static_cast<uint8_t>(file[i])].character != 0) {
      Fail(n, "a T-file line holds a byte of the book's own glyphs");
    }
  }
}

constexpr size_t kTableKindAt = layout::kImageSize;
constexpr size_t kTableAt = kTableKindAt + 1;
constexpr size_t kFlagsAt = kTableAt + bound_slot::kTableSize;
constexpr size_t kInputSize =
    kFlagsAt + (bound_slot::kChecksumOffset - bound_slot::kBookFlagsOffset);

// The input laid out as a slot of the current version, its checksum true.
std::string ReadInputSlot(const uint8_t* input, BoundSlot& slot) {
  static std::vector<uint8_t> bytes(bound_slot::kSlotSize);
  std::fill(bytes.begin(), bytes.end(), uint8_t{0});
  bytes[bound_slot::kVersionOffset] = static_cast<uint8_t>(bound_slot::kFormatVersion);
  std::memcpy(bytes.data() + bound_slot::kImageOffset, input, layout::kImageSize);
  std::memcpy(bytes.data() + bound_slot::kPrinterPathOffset, "/dev/lp0", 8);
  bytes[bound_slot::kTableKindOffset] = input[kTableKindAt] & 1;
  std::memcpy(bytes.data() + bound_slot::kTableOffset, input + kTableAt, bound_slot::kTableSize);
  std::memcpy(bytes.data() + bound_slot::kBookFlagsOffset, input + kFlagsAt, kInputSize - kFlagsAt);
  StampSlotChecksum(bytes);
  return ReadBoundSlot(bytes, slot);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static uint8_t input[kInputSize];
  std::memset(input, 0, sizeof input);
  std::memcpy(input, data, size < kInputSize ? size : kInputSize);
  static BoundSlot slot;
  if (!ReadInputSlot(input, slot).empty()) return 0;
  const ManuscriptImage& image = slot.image;
  if (!ValidateImage(image).empty()) return 0;
  const FragmentTable& table = slot.table;
  if (slot.ownTable && !ValidateFragmentTable(table).empty()) return 0;
  CheckExtractBindsBack(image, table, slot.properties);
  BindManuscript(image, table, slot.properties);
  static PipeGlyphs utf8, ascii;
  utf8 = PipeGlyphsFor(true, slot.properties.glyphs);
  ascii = PipeGlyphsFor(false, slot.properties.glyphs);
  const uint16_t lineCount = Header().lineCount();
  // A line's rows depend only on where its bytes start: lines sharing an
  // offset are checked once.
  std::vector<bool> offsetChecked(layout::kTextBlockSize, false);
  size_t work = 0;
  for (unsigned n = 1; n <= lineCount; ++n) {
    const uint16_t offset = LocateLine(static_cast<uint16_t>(n));
    if (offsetChecked[offset]) continue;
    offsetChecked[offset] = true;
    work += kChecksPerLine * (StoredLength(offset) + 1);
    if (work > kCheckBudget) break;
    CheckLine(static_cast<uint16_t>(n));
    CheckOutputs(static_cast<uint16_t>(n), utf8, ascii);
  }
  // Lines beyond the manuscript are blank, whatever the index holds there.
  const TextRow beyond = LayoutTextRow(static_cast<uint16_t>(lineCount + 1), 0);
  for (const TextCell& cell : beyond) {
    if (cell.character != ' ') Fail(lineCount + 1, "a line beyond the last is not blank");
  }
  if (ExpandLine(static_cast<uint16_t>(lineCount + 1), true).length != 0) {
    Fail(lineCount + 1, "a line beyond the last has text");
  }
  CheckSections(lineCount);
  return 0;
}
