// The menu titles' common width: trimmed and padded once at start-up so that
// every title is exactly MenuTitleWidth characters long.
#pragma once

#include <cstdint>

// The common width of the menu titles after EvenMenuTitles; the section menu
// may lower it when it cuts titles to fit three columns.
extern uint8_t MenuTitleWidth;

// Trims trailing blanks from every menu title, then pads all of them to the
// widest one. Changes the bound image in memory only.
void EvenMenuTitles();
