// The search's record and its reset.
#include "search/search_state.h"

SearchState& TheSearch() {
  static SearchState search;
  return search;
}

void ResetSearchState() {
  TheSearch() = SearchState{};
}
