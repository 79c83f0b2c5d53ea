// The search test fixture: Find and Repeat as the main loop starts them.
#include "tests/search/search_fixture.h"

#include "search/text_search.h"
#include "tests/support/grid_dump.h"

void SearchTest::Find(const std::string& text, char scope) {
  edge.Type(text).Key(key::kEnter).Key(static_cast<uint8_t>(scope));
  FindText();
}

void SearchTest::Repeat() {
  // FindText serves both commands and goes by this flag; left set, it would make the next Find run
  // as a Repeat.
  TheSearch().repeating = true;
  FindText();
  TheSearch().repeating = false;
}

std::vector<unsigned> SearchTest::ColumnsIn(uint8_t row, TextAttribute attribute) {
  const std::string attributes = RowAttributes(row);
  const std::string wanted = AttributeRun(attribute, 1);
  std::vector<unsigned> columns;
  for (unsigned column = 1; column <= 80; ++column) {
    // Each cell takes two characters, so column 3 is compared at offset 4; a free search could
    // match across two neighbouring cells.
    if (attributes.compare(2 * (column - 1), 2, wanted) == 0) columns.push_back(column);
  }
  return columns;
}
