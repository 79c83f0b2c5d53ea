// Program-wide values that start-up sets once (the attribute found at start,
// the margin, the found-text colour) and the section menu's remembered entry.
#include "viewer/display/reader_state.h"

TextAttribute SavedAttribute = 0x07;
CountedString MarginString;
TextAttribute FoundAttribute = 0x30;
uint8_t MenuSelection = 1;
