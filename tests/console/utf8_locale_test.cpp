// The locale rule: the first of LC_ALL, LC_CTYPE and LANG that is set and not
// empty decides, and it names UTF-8 when its codeset does, in any spelling.
// Nothing here depends on which locales the machine has installed.
#include "console/utf8_locale.h"

#include <gtest/gtest.h>

namespace {

struct LocaleCase {
  const char* lcAll;
  const char* lcCtype;
  const char* lang;
  bool utf8;
};

constexpr LocaleCase kLocaleCases[] = {
    // One variable alone, in the spellings systems use.
    {nullptr, nullptr, "en_US.UTF-8", true},
    {nullptr, nullptr, "C.UTF-8", true},
    {nullptr, nullptr, "C.utf8", true},
    {nullptr, nullptr, "de_DE.utf-8", true},
    {nullptr, nullptr, "sr_RS.UTF-8@latin", true},
    {nullptr, "UTF-8", nullptr, true},        // the bare codeset a Mac sends over ssh
    {nullptr, nullptr, "xx_YY.UTF-8", true},  // installed nowhere
    {nullptr, nullptr, "en_US.ISO-8859-1", false},
    {nullptr, nullptr, "en_US", false},
    {nullptr, nullptr, "C", false},
    {nullptr, nullptr, "POSIX", false},
    {nullptr, nullptr, "en_US.UTF-16", false},
    {nullptr, nullptr, "de_DE@euro", false},
    {nullptr, nullptr, "utf8.ISO-8859-1", false},  // the codeset is what counts
    // None set, or all empty: the C locale.
    {nullptr, nullptr, nullptr, false},
    {"", "", "", false},
    // The order: LC_ALL over LC_CTYPE over LANG, empty ones skipped.
    {"C", "en_US.UTF-8", "en_US.UTF-8", false},
    {"en_US.UTF-8", "C", "C", true},
    {nullptr, "C", "en_US.UTF-8", false},
    {nullptr, "en_US.UTF-8", "C", true},
    {"", "", "en_US.UTF-8", true},
    {"", "C", "en_US.UTF-8", false},
};

TEST(Utf8Locale, FirstSetVariableDecidesByItsCodeset) {
  for (const LocaleCase& c : kLocaleCases) {
    SCOPED_TRACE(std::string("LC_ALL=") + (c.lcAll ? c.lcAll : "(unset)") + " LC_CTYPE=" +
                 (c.lcCtype ? c.lcCtype : "(unset)") + " LANG=" + (c.lang ? c.lang : "(unset)"));
    EXPECT_EQ(LocaleVariablesNameUtf8(c.lcAll, c.lcCtype, c.lang), c.utf8);
  }
}

}  // namespace
