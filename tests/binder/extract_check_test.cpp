// Which images extract takes: every image a source can give, at each limit,
// and none that the reader would start but no source could give, each
// refused with the field and its value. What it takes binds back the same.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "binder/source_extractor.h"
#include "manuscript/fragment_table.h"
#include "manuscript/image_validation.h"
#include "tests/binder/binder_fixture.h"

namespace {

std::string Repeat(const std::string& s, unsigned n) {
  std::string out;
  for (unsigned i = 0; i < n; ++i) out += s;
  return out;
}

std::string Sections(unsigned count) {
  std::string out;
  for (unsigned k = 1; k <= count; ++k) out += "@section S" + std::to_string(k) + "\nline\n";
  return out;
}

// Stores `bytes` as line `n`, the last of the image, at its place in the
// block (a stand-in for an image no binder wrote).
void ReplaceLastLine(ManuscriptImage& image, unsigned n, const std::string& bytes) {
  ManuscriptHeader h = HeaderOf(image);
  ASSERT_EQ(n, h.lineCount());
  uint8_t* at = image.bytes.data() + layout::kHeaderSize + h.lineOffset(n);
  for (char c : bytes) *at++ = static_cast<uint8_t>(c);
  *at = 13;
}

// The fragment code that stands for the most characters.
char LongestFragmentCode() {
  uint8_t longest = kFirstFragmentCode;
  for (unsigned code = kFirstFragmentCode; code <= kLastFragmentCode; ++code) {
    auto c = static_cast<uint8_t>(code);
    if (FragmentText(kFragmentTable, c).size() > FragmentText(kFragmentTable, longest).size()) {
      longest = c;
    }
  }
  return static_cast<char>(longest);
}

struct ExtractCase {
  const char* name;
  std::string source;
  std::function<void(ManuscriptImage&)> change;  // done to the bound image
  std::string refusal;                           // empty: extracted and bound back
};

void PrintTo(const ExtractCase& c, std::ostream* out) {
  *out << c.name;
}

class ExtractingAnImage : public testing::TestWithParam<ExtractCase> {};

TEST_P(ExtractingAnImage, TakesWhatASourceCanGiveAndNamesWhatItCannot) {
  const ExtractCase& c = GetParam();
  BindOutcome bound = BindText(c.source);
  ASSERT_TRUE(bound.written) << bound.messages;
  if (c.change) c.change(*bound.image);
  // The reader starts every one of these images.
  ASSERT_EQ(ValidateImage(*bound.image), "");
  std::string problem = CheckExtractable(*bound.image);
  if (!c.refusal.empty()) {
    EXPECT_EQ(problem, c.refusal + ", so its source could not be bound again");
    return;
  }
  ASSERT_EQ(problem, "");
  BindOutcome again = BindText(ExtractSource(*bound.image));
  // Only lines wider than the page (of a wider margin) are warned about.
  for (const Diagnostic& d : again.diagnostics.items) {
    EXPECT_NE(d.message.find("wider than the page"), std::string::npos) << again.messages;
  }
  ASSERT_TRUE(again.written);
  EXPECT_TRUE(again.image->bytes == bound.image->bytes);
}

auto Set(void (ManuscriptHeader::*setter)(uint8_t), uint8_t value) {
  return [=](ManuscriptImage& image) { (HeaderOf(image).*setter)(value); };
}

// A counted-string slot whose character `at` becomes a carriage return.
auto LineEndIn(size_t slot, unsigned at) {
  return [=](ManuscriptImage& image) { image.bytes[slot + at] = 13; };
}

const std::string kBook = "@title Title\n@heading Heading\n@info Info\n@section One\nline\n";

std::vector<ExtractCase> Cases() {
  using H = ManuscriptHeader;
  return {
      // Each setting at the edge of what a source gives, then just past it.
      {"Margin79", kBook, Set(&H::setLeftMargin, 79), ""},
      {"Margin80", kBook, Set(&H::setLeftMargin, 80),
       "its margin is 80, where @margin takes 0 to 79"},
      {"Margin189", kBook, Set(&H::setLeftMargin, 189),
       "its margin is 189, where @margin takes 0 to 79"},
      {"Scheme18", kBook, Set(&H::setSchemeNumber, 18), ""},
      {"Scheme19", kBook, Set(&H::setSchemeNumber, 19),
       "its scheme is 19, where @scheme takes 0 to 18"},
      {"MenuStyle3", kBook, Set(&H::setMenuStyle, 3), ""},
      {"MenuStyle0", kBook, Set(&H::setMenuStyle, 0),
       "its menu style is 0, where @menu-style takes 1 to 3"},
      {"MenuStyle4", kBook, Set(&H::setMenuStyle, 4),
       "its menu style is 4, where @menu-style takes 1 to 3"},
      {"OutputNone", kBook, Set(&H::setOutputPermissions, 0), ""},
      {"Output4", kBook, Set(&H::setOutputPermissions, 4),
       "its output permission is 4, where @output (none, print, file, both) takes 0 to 3"},
      {"Uncompressed", kBook, Set(&H::setCompressed, 0), ""},
      {"Compressed2", kBook, Set(&H::setCompressed, 2),
       "its compressed flag is 2, where @compressed (no, yes) takes 0 to 1"},
      // Counts: sections and their titles.
      {"56Sections", Sections(56), nullptr, ""},
      {"57Sections", Sections(56) + "more\n",
       [](ManuscriptImage& image) {
         HeaderOf(image).setSectionCount(57);
         HeaderOf(image).setSectionFirstLine(57, 57);
       },
       "it has 57 sections, more than the 56 a source can have"},
      {"SectionWithoutTitle", Sections(2), Set(&H::setMenuCount, 1),
       "its menu title count is 1 for 2 sections, where a source gives every section its title"},
      // Texts at their longest, and texts holding the line end.
      {"LongestTexts",
       "@title " + Repeat("t", 30) + "\n" + Repeat("@heading " + Repeat("h", 40) + "\n", 3) +
           Repeat("@info " + Repeat("i", 58) + "\n", 10) + "@section " + Repeat("m", 40) +
           "\nline\n",
       nullptr, ""},
      {"TitleLineEnd", kBook, LineEndIn(layout::kTitle, 3),
       "its title holds byte 13 (the line end) at character 3"},
      {"HeadingLineEnd", kBook, LineEndIn(layout::kHeadingLines, 1),
       "its heading line 1 holds byte 13 (the line end) at character 1"},
      {"InfoLineEnd", kBook, LineEndIn(layout::kInfoLines, 4),
       "its info line 1 holds byte 13 (the line end) at character 4"},
      {"MenuTitleLineEnd", kBook, LineEndIn(layout::kMenuTitles, 2),
       "its menu title 1 holds byte 13 (the line end) at character 2"},
      // Lines at 255 characters, tabs counting 8, and past them.
      {"Line255", "@compressed no\n" + Repeat("\t", 31) + "1234567\n", nullptr, ""},
      {"Line256", "@compressed no\n" + Repeat("x", 255) + "\n",
       [](ManuscriptImage& image) { ReplaceLastLine(image, 1, Repeat("\t", 32)); },
       "its line 1 expands to 256 characters, more than the 255 a line can have"},
      {"FragmentsPast255", "first\n" + Repeat("x", 100) + "\n",
       [](ManuscriptImage& image) {
         ReplaceLastLine(image, 2, std::string(100, LongestFragmentCode()));
       },
       "its line 2 expands to " +
           std::to_string(
               100 *
               FragmentText(kFragmentTable, static_cast<uint8_t>(LongestFragmentCode())).size()) +
           " characters, more than the 255 a line can have"},
  };
}

INSTANTIATE_TEST_SUITE_P(EveryLimit, ExtractingAnImage, testing::ValuesIn(Cases()),
                         [](const auto& param_info) { return param_info.param.name; });

}  // namespace
