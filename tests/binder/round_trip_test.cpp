// Extracting the source of an image and binding it again gives the same
// image, byte for byte, and the same fragment table: on awkward lines, on the
// guide and on real books, stored with the built-in table and with their own.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "binder/source_extractor.h"
#include "tests/binder/binder_fixture.h"

namespace {

std::string RawBytes(int from, int to) {
  std::string out;
  for (int b = from; b <= to; ++b) {
    if (b == 13) continue;
    char hex[8];
    std::snprintf(hex, sizeof hex, "{x%02X}", b);
    out += hex;
  }
  return out;
}

// Binds `source` with each kind of table, extracts it with the table it was
// stored with, binds the extract the same way, and compares images and tables.
void ExpectRoundTrip(const std::string& source, const std::string& what, bool markdown = false) {
  for (TableRequest request : {TableRequest::kBuiltIn, TableRequest::kBook}) {
    SCOPED_TRACE(request == TableRequest::kBook ? "the book's own table" : "the built-in table");
    BindOutcome first = markdown ? BindMarkdown(source, request) : BindText(source, request);
    ASSERT_TRUE(first.written) << what << "\n" << first.messages;
    ASSERT_FALSE(first.diagnostics.HasErrors()) << what << "\n" << first.messages;
    const BookProperties book{first.source.tildesShown, first.source.glyphs};
    std::string extracted = ExtractSource(*first.image, first.table.table, book);
    BindOutcome second = BindText(extracted, request);
    ASSERT_TRUE(second.written) << what << "\n" << second.messages;
    // Lines wider than the page are warned about again; nothing else is said.
    for (const Diagnostic& d : second.diagnostics.items) {
      EXPECT_NE(d.message.find("wider than the page"), std::string::npos)
          << what << "\n"
          << FormatDiagnostic("extract", d);
    }
    EXPECT_TRUE(first.image->bytes == second.image->bytes) << what;
    EXPECT_EQ(first.table.own, second.table.own) << what;
    EXPECT_TRUE(first.table.table == second.table.table) << what;
    EXPECT_TRUE(second.source.glyphs == first.source.glyphs) << what;
    EXPECT_EQ(second.source.tildesShown, first.source.tildesShown) << what;
    // The extract is a fixed point: extracting again changes nothing.
    EXPECT_EQ(ExtractSource(*second.image, second.table.table, book), extracted) << what;
  }
}

std::string AwkwardSource(const char* compressed) {
  return std::string("@title  {{lead} ~ é\n@margin 4\n@scheme 7\n@menu-style 2\n") + "@heading " +
         RawBytes(1, 8) + "\n@heading\n@info first\n@info\n@info " + RawBytes(250, 255) +
         "\n@output print\n@compressed " + compressed + "\nbefore any section\n@section\n" +
         RawBytes(0, 127) + "\n" + RawBytes(128, 255) +
         "\n{x01} leading marker byte\n{x01}\n@@ at the start\n{{ brace first\n"
         "\tleading tab\ntrailing blanks   \n\n{~}hidden{~}\n@section {b}odd{/b} title\n"
         "{b}{i}{u}nested{/u}{/i}{/b}\n" +
         "{xFF}{x00} blank-looking bytes\n“typographic” – forms…\n";
}

TEST(RoundTrip, AwkwardLinesCompressed) {
  ExpectRoundTrip(AwkwardSource("yes"), "compressed");
}

TEST(RoundTrip, AwkwardLinesUncompressed) {
  ExpectRoundTrip(AwkwardSource("no"), "uncompressed");
}

TEST(RoundTrip, ExtractWritesTheSettingsAndSections) {
  BindOutcome o = BindText("@title T\n@output none\nzero\n@section S1\none\n@@two\n");
  ASSERT_TRUE(o.written);
  EXPECT_EQ(ExtractSource(*o.image),
            "@title T\n@margin 0\n@scheme 0\n@menu-style 1\n@output none\n@compressed yes\n"
            "zero\n@section S1\none\n@@two\n");
}

TEST(RoundTrip, TheGuide) {
  ExpectRoundTrip(ReadText(SourceDir() / "manuscripts" / "guide.md"), "guide", true);
}

TEST(RoundTrip, TheReadme) {
  ExpectRoundTrip(ReadText(SourceDir() / "README.md"), "README", true);
}

TEST(RoundTrip, BooksThatFit) {
  for (const char* book : {"kjv_Jonah.txt", "kjv_Ruth.txt", "kjv_Esther.txt"}) {
    ExpectRoundTrip(ReadText(CorpusDir() / book), book);
  }
}

}  // namespace
