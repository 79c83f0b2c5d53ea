// Which address a link shows in a book: absolute ones that say more than the
// link's text, never relative ones.
#include "binder/link_address.h"

#include <gtest/gtest.h>

namespace {

struct AddressCase {
  const char* address;
  const char* text;
  const char* shown;
};

TEST(LinkAddress, OnlyAbsoluteAddressesThatSayMoreShow) {
  const AddressCase cases[] = {
      {"https://example.org/a", "the docs", "https://example.org/a"},
      {"HTTP://example.org", "site", "HTTP://example.org"},
      {"ftp://f.org/pub", "files", "ftp://f.org/pub"},
      {"mailto:a@b.org", "write to us", "a@b.org"},
      // The text says it already.
      {"https://example.org/", "https://example.org", ""},
      {"https://example.org", "example.org", ""},
      {"http://www.example.org", "example.org", ""},
      {"mailto:a@b.org", "a@b.org", ""},
      // Relative, in the document, or of another kind: nothing to show.
      {"fs.md#fs_open", "fs.open()", ""},
      {"../docs/api.md", "API", ""},
      {"#usage", "Usage", ""},
      {"/guide", "guide", ""},
      {"javascript:alert(1)", "click", ""},
      {"file:///etc/passwd", "file", ""},
      {"https://", "empty", ""},
      {"", "nothing", ""},
  };
  for (const AddressCase& c : cases) {
    EXPECT_EQ(AddressToShow(c.address, c.text), c.shown) << c.address << " / " << c.text;
  }
}

}  // namespace
