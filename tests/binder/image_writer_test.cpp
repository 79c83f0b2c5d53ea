// The image the binder lays out, read back through the reader's own line
// expansion and validation.
#include "binder/image_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binder/line_storage.h"
#include "manuscript/image_validation.h"
#include "manuscript/line_expansion.h"
#include "packing/fragment_encoder.h"
#include "tests/binder/binder_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the bytes unchanged, with no conversion from UTF-8, so expected text outside ASCII has to
// be written as byte escapes such as \x82.
Bytes FromText(const std::string& s) {
  return {s.begin(), s.end()};
}

// Returns line n, counted from 1, as it lies in the text block, still packed and without its
// closing 13. It has no other bound than that 13, so n must be a line the image really holds.
Bytes StoredBytes(ManuscriptImage& image, unsigned n) {
  const uint8_t* line = TextBlockOf(image) + HeaderOf(image).lineOffset(n);
  Bytes out;
  while (*line != 13) out.push_back(*line++);
  return out;
}

TEST(ImageWriter, LaysOutTheTextBlockAndHeaderAsImagesCarryThem) {
  BindOutcome o = BindText("@section One\nfirst line of text\n\n@section Two\nthe third\n");
  ASSERT_TRUE(o.written) << o.messages;
  ManuscriptImage& image = *o.image;
  ManuscriptHeader h = o.header();
  EXPECT_EQ(ValidateImage(image), "");
  EXPECT_EQ(h.reservedByte(), 1);
  EXPECT_EQ(h.reservedWord(1), 3);
  for (unsigned k = 2; k <= 7; ++k) EXPECT_EQ(h.reservedWord(k), 0) << k;
  EXPECT_EQ(h.menuCount(), h.sectionCount());

  // Lines follow one another from offset 0, each ended by 13; then spaces.
  size_t end = 0;
  // Walks the lines with end as the offset where the next one must begin, so neither a gap nor an
  // overlap passes. A line of 5 stored bytes at offset 0 ends with its 13 at offset 5 and puts the
  // next line at 6.
  for (unsigned n = 1; n <= h.lineCount(); ++n) {
    EXPECT_EQ(h.lineOffset(n), end) << n;
    end = h.lineOffset(n) + StoredBytes(image, n).size() + 1;
    EXPECT_EQ(TextBlockOf(image)[end - 1], 13);
  }
  // An assertion rather than an expectation, so that one misplaced byte does not report the whole
  // remaining block.
  for (size_t i = end; i < layout::kTextBlockSize; ++i) ASSERT_EQ(TextBlockOf(image)[i], 32) << i;
  for (unsigned n = h.lineCount() + 1; n <= layout::kMaxLines; ++n) {
    ASSERT_EQ(h.lineOffset(n), 0) << n;
  }
  // The tally includes each line's closing 13 but not the padding of spaces.
  EXPECT_EQ(o.statistics.tally.storedBytes, end);
}

TEST(ImageWriter, StoredLinesExpandToTheirSourceText) {
  const std::vector<std::string> lines = {
      "In the beginning God created the heaven and the earth.",
      "",
      "{b}bold{/b}, {i}italic{/i} and {u}underlined{/u}",
      "the the the the the and and and",
      "café ─── box ───",
      "☺ starts with the marker byte",
      "ends in {xFF}",
  };
  // Matches lines entry by entry. Emphasis marks become single control bytes, and the accented and
  // drawn characters one byte each. The literal is split after \x06 because a hex escape takes
  // every hex digit that follows, and the "b" of "bold" would be read as part of it.
  const std::vector<Bytes> expected = {
      FromText("In the beginning God created the heaven and the earth."),
      {},
      FromText("\x06"
               "bold\x05, \x10italic\x11 and \x03underlined\x04"),
      FromText("the the the the the and and and"),
      FromText("caf\x82 \xC4\xC4\xC4 box \xC4\xC4\xC4"),
      FromText("\x01 starts with the marker byte"),
      FromText("ends in \xFF"),
  };
  for (const char* compressed : {"yes", "no"}) {
    std::string source = std::string("@compressed ") + compressed + "\n";
    for (const std::string& l : lines) source += l + "\n";
    BindOutcome o = BindText(source);
    ASSERT_TRUE(o.written) << o.messages;
    // ExpandLine is given only a line number, so the image has to be bound first, and again for
    // each of the two bindings.
    BindImage(*o.image);
    for (unsigned n = 1; n <= expected.size(); ++n) {
      CountedString text = ExpandLine(static_cast<uint16_t>(n), true);
      EXPECT_EQ(Bytes(text.begin(), text.end()), expected[n - 1]) << compressed << " line " << n;
    }
  }
}

// One source line and how it must be stored: marker says whether a byte 1 is expected in front of
// the unpacked text.
struct MarkerCase {
  std::string name;
  std::string line;
  bool compressed;
  bool marker;
};

class PlainLineMarker : public testing::TestWithParam<MarkerCase> {};

// Checks the three ways a line can be stored: byte 1 and then the plain bytes, fragment codes, or
// the plain bytes alone when the manuscript is uncompressed.
TEST_P(PlainLineMarker, IsUsedExactlyWhenTheBytesCouldReadAsFragments) {
  const MarkerCase& c = GetParam();
  BindOutcome o =
      BindText(std::string("@compressed ") + (c.compressed ? "yes" : "no") + "\n" + c.line + "\n");
  ASSERT_TRUE(o.written) << o.messages;
  Bytes stored = StoredBytes(*o.image, 1);
  Bytes plain = o.source.lines[0].bytes;
  // The marker is an extra byte: "naïve" has 5 bytes and is stored as 6. A line that itself starts
  // with the smiley, byte 1, is stored with two of them, and only the first is the marker.
  if (c.marker) {
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored[0], 1);
    EXPECT_EQ(Bytes(stored.begin() + 1, stored.end()), plain);
  } else if (c.compressed) {
    EXPECT_EQ(stored, EncodeLine(plain, kFragmentTable));
  } else {
    EXPECT_EQ(stored, plain);
  }
  // Counts marked lines only; a line of an uncompressed manuscript is stored as it stands but does
  // not count.
  EXPECT_EQ(o.statistics.plainLines, c.marker ? 1u : 0u);
}

// The cases sit at the edges of the rule: 127 and 254 need the marker while 255 does not, and byte
// 1 needs it only at the start of a line.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlainLineMarker,
    testing::Values(MarkerCase{"AsciiIsEncoded", "plain English words here", true, false},
                    MarkerCase{"AccentIsPlain", "naïve", true, true},
                    MarkerCase{"HouseGlyph127IsPlain", "a⌂", true, true},
                    MarkerCase{"Byte254IsPlain", "■", true, true},
                    MarkerCase{"Byte255IsEncoded", "{xFF} is no fragment code", true, false},
                    MarkerCase{"LeadingSmileyIsPlain", "☺ hello", true, true},
                    MarkerCase{"LaterSmileyIsEncoded", "hello ☺", true, false},
                    MarkerCase{"UncompressedNeverMarks", "naïve", false, false},
                    MarkerCase{"UncompressedLeadingSmiley", "☺ hello", false, false}),
    [](const auto& param_info) { return param_info.param.name; });

TEST(ImageWriter, EncodedEnglishIsSmallerThanItsText) {
  const std::string first =
      "And the LORD spake unto Moses, saying, Speak unto the children of Israel,";
  const std::string second = "that they bring me an offering: of every man that giveth it";
  BindOutcome o = BindText(first + "\n" + second + "\n");
  ASSERT_TRUE(o.written);
  EXPECT_LT(o.statistics.tally.storedBytes, o.statistics.tally.rawBytes);
  // Raw bytes include one terminator per line, as the stored bytes do, so the comparison above
  // sets like against like.
  EXPECT_EQ(o.statistics.tally.rawBytes, first.size() + 1 + second.size() + 1);
  EXPECT_EQ(o.statistics.tally.lines, 2u);
}

// The second line starts with byte 1 itself. Uncompressed, that byte must come back as text and
// not be dropped as a marker.
TEST(ImageWriter, RecoverLineUndoesStoreLine) {
  const std::vector<Bytes> lines = {
      FromText("the quick brown fox jumps over the lazy dog"),
      FromText("\x01\x82\xFE marker line"),
      FromText("tab\tand \x06"
               "codes\x05 ~"),
      {},
  };
  for (const Bytes& line : lines) {
    for (bool compressed : {true, false}) {
      EXPECT_EQ(RecoverLine(StoreLine(line, compressed), compressed), line);
    }
  }
}

}  // namespace

namespace {

// A table of the book's own is trained only where it can matter: not once
// the source has failed, nor for a text that no table could make fit (too
// many lines, or over the text block by more than a quarter with the
// built-in table); a text over by less is trained, since its own table may
// still make it fit.
TEST(ImageWriter, TrainsTheBooksTableOnlyWhereItCanMatter) {
  // The why field is compared only where trained is false, so kAsked in the trained rows is a
  // filler. The row of newlines makes 33601 lines, an "a" followed by 33600 empty ones.
  const struct {
    const char* what;
    std::string text;
    bool trained;
    Untrained why;
  } cases[] = {
      {"a text that fits", RandomLetters(100), true, Untrained::kAsked},
      {"over by less than a quarter", RandomLetters(1400), true, Untrained::kAsked},
      {"over by more than a quarter", RandomLetters(1500), false, Untrained::kNoRoom},
      {"more lines than a reader holds", std::string(16801 * 2, '\n').replace(0, 2, "a\n"), false,
       Untrained::kNoRoom},
      {"an error elsewhere", RandomLetters(100) + "{q}\n", false, Untrained::kFailed},
      {"a line too long to store", RandomLetters(100) + std::string(300, 'x') + "\n", false,
       Untrained::kFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BindOutcome outcome = BindText(c.text, TableRequest::kBook);
    // The decision is recorded in both the table and the statistics, and the two must agree.
    EXPECT_EQ(outcome.table.trained, c.trained);
    EXPECT_EQ(outcome.statistics.trainedTable, c.trained);
    if (!c.trained) {
      EXPECT_EQ(outcome.table.untrained, c.why);
      EXPECT_EQ(outcome.statistics.untrained, c.why);
      EXPECT_FALSE(outcome.table.own);
      // An untrained outcome may count as written only if errors were reported with it.
      EXPECT_FALSE(outcome.written && !outcome.diagnostics.HasErrors()) << outcome.messages;
    }
  }
}

}  // namespace
