// The built-in fragment table: 128 distinct entries of 1 to 5 characters,
// each character printable ASCII other than "~", so that a fragment never
// holds a tab, an attribute code, a line end or a fragment code.
#include "manuscript/fragment_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(FragmentTable, EntriesAreDistinctAndPrintable) {
  std::set<std::string> seen;
  for (unsigned code = kFirstFragmentCode; code <= kLastFragmentCode; ++code) {
    const std::string text(FragmentText(kFragmentTable, static_cast<uint8_t>(code)));
    EXPECT_GE(text.size(), 1u) << code;
    EXPECT_LE(text.size(), kMaxFragmentLength) << code;
    for (char character : text) {
      const auto c = static_cast<unsigned char>(character);
      EXPECT_TRUE(c >= 32 && c <= 125) << "code " << code << " holds byte " << int(c);
    }
    EXPECT_TRUE(seen.insert(text).second) << "code " << code << " repeats \"" << text << "\"";
  }
  EXPECT_EQ(seen.size(), kFragmentCount);
}

}  // namespace
