// Find and Repeat: a text in the whole manuscript or the current section.
#pragma once

#include "search/search_state.h"

// Find (TheSearch().repeating false): asks for the text and the scope, sets
// LineRange and scans it. Repeat (TheSearch().repeating true): scans from the
// line after the last hit, or from LineRange.first before any hit, up to
// LineRange.last. A hit moves the view and marks the found text; a miss
// shows its message for 1.5 seconds; Esc at any question or during the scan
// ends the command quietly.
void FindText();
