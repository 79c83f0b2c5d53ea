// The text-file form of a line: a T file is code page 437, so the book's own
// glyphs go in as their stand-ins; a hidden "~" goes in as nothing and a
// shown one as itself; every other byte as it is, the low glyphs included.
#include "output/output_line.h"

#include <gtest/gtest.h>

#include <string>

#include "manuscript/manuscript_image.h"

namespace {

std::string FileLine(const std::string& text) {
  CountedString line;
  for (char c : text) AppendChar(line, static_cast<uint8_t>(c));
  std::string bytes;
  AppendTextFileLine(line, bytes);
  return bytes;
}

TEST(TextFileLine, KeepsCodePage437AndGivesTheBooksOwnGlyphsTheirStandIns) {
  const std::string text =
      "\x01~/x \x02 \x1B\x07 \x06"
      "b\x05";
  ManuscriptImage image{};
  BindImage(image);
  EXPECT_EQ(FileLine(text), "\x01/x \x02 \x1B\x07 <b>\r\n");
  BookProperties book;
  book.tildesShown = true;
  book.glyphs[1] = {U'ń', 'n', {'n'}};
  book.glyphs[2] = {U'✔', '?', {'?'}};
  BindManuscript(image, kFragmentTable, book);
  EXPECT_EQ(FileLine(text), "n~/x ? \x1B\x07 <b>\r\n");
  BindImage(image);
}

}  // namespace
