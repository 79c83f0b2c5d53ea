// Select Graphic Rendition sequences (CSI parameters m) joined into one: the
// reset, the attributes and both colours of a pen change cost one CSI and
// one final byte instead of one each.
#pragma once

#include <string>
#include <string_view>

// True for CSI, then parameters of digits, ';' and ':' only, then 'm'.
bool IsSgr(std::string_view sequence);

// Appends `piece` to `sequence`; where both the end of `sequence` and
// `piece` are SGRs, their parameters go into one SGR, applied in the same
// order (an empty parameter list, the reset, is written out as 0).
void AppendJoiningSgr(std::string& sequence, std::string_view piece);
