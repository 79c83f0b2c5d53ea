// The binder and the reader agree on how wide a line is: a line that just
// fills the page is no wide line to the binder and shows its last character
// in the page's last column; one column more is a wide line, and that
// character is past the edge until the page shifts. The reader measures the
// stored bytes, which fragment codes pack, while the binder measured the text
// before packing; a line with a book's own glyph is stored unpacked, since
// its glyph's byte could read as a fragment code.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "common/screen_columns.h"
#include "manuscript/line_expansion.h"
#include "manuscript/manuscript_image.h"
#include "tests/binder/binder_fixture.h"

namespace {

struct WidthCase {
  std::string name;
  std::string directives;  // lines in front of the text line
  unsigned margin;
  std::string lead;      // the start of the text line
  unsigned leadColumns;  // the columns it takes on the screen, counted by hand
  bool packed = true;    // stored with fragment codes
};

void PrintTo(const WidthCase& c, std::ostream* out) {
  *out << c.name;
}

constexpr uint8_t kShift = 20;  // wider than every case's lead

class LineWidthAgreement : public testing::TestWithParam<WidthCase> {};

// The text line: the lead, then words up to `columns` columns, the last of
// them a single "Z" that appears nowhere else.
std::string LineOfColumns(const WidthCase& c, unsigned columns) {
  std::string line = c.lead;
  const std::string words = "the and that with ";
  for (unsigned used = c.leadColumns; used + 1 < columns; ++used) {
    line += words[(used - c.leadColumns) % words.size()];
  }
  return line + "Z";
}

// The column (from 1) where the reader shows "Z" with the page shifted by
// `shift` columns, or 0.
unsigned ShownColumnOfZ(BindOutcome& o, uint8_t shift) {
  BindManuscript(*o.image, o.table.table, {o.source.tildesShown, o.source.glyphs});
  TextRow row = LayoutTextRow(1, shift);
  for (unsigned x = 1; x <= kScreenColumns; ++x) {
    if (row[x - 1].character == 'Z') return x;
  }
  return 0;
}

TEST_P(LineWidthAgreement, ALineThatFillsThePageIsNoWiderToEither) {
  const WidthCase& c = GetParam();
  const unsigned page = kScreenColumns - c.margin;
  for (unsigned extra : {0u, 1u}) {
    SCOPED_TRACE(extra == 0 ? "as wide as the page" : "one column wider");
    BindOutcome o = BindText(c.directives + "@margin " + std::to_string(c.margin) + "\n" +
                             LineOfColumns(c, page + extra) + "\n");
    ASSERT_TRUE(o.written) << o.messages;
    EXPECT_EQ(o.statistics.tally.storedBytes < o.statistics.tally.rawBytes, c.packed);
    EXPECT_EQ(o.statistics.wideLines, extra);
    EXPECT_EQ(ShownColumnOfZ(o, 0), extra == 0 ? kScreenColumns : 0u);
    // Shifted past the lead, which the reader then measures to skip it.
    EXPECT_EQ(ShownColumnOfZ(o, kShift), kScreenColumns + extra - kShift);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineWidthAgreement,
    testing::Values(WidthCase{"Letters", "", 0, "", 0},
                    WidthCase{"TabsTakeEightColumns", "", 4, "\tthe\t", 19},
                    WidthCase{"EmphasisCodesTakeNone", "", 0, "{b}the{/b} {i}end{/i} ", 8},
                    WidthCase{"HiddenTildesTakeNone", "", 0, "a~b~ ", 3},
                    WidthCase{"ShownTildesTakeOne", "@tildes shown\n", 0, "a~b~ ", 5},
                    WidthCase{"OwnGlyphsTakeOne", "", 10, "\xC5\x84 \xC5\x91 ", 4, false}),
    [](const testing::TestParamInfo<WidthCase>& param) { return param.param.name; });

}  // namespace
