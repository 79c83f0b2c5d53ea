// Alt-C: the next colour scheme, on a colour display.
#pragma once

// Steps the scheme number in memory (18 wraps to 0), applies it and redraws
// the status lines and the page; a monochrome display keeps scheme 0.
void CycleScheme();
