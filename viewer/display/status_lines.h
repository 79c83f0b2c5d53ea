// The top bar (title, section title, info/menu words) and the bottom line
// (line number, percentage, keys, output words).
#pragma once

void DrawStatusBars();
void DrawBottomStatus();
