// The menu titles' common width: trimmed and padded once at start-up so that
// every title is exactly TheManuscript().menuTitleWidth characters long (the
// section menu may lower it when it cuts titles to fit three columns).
#pragma once

// Trims trailing blanks from every menu title, then pads all of them to the
// widest one, whose length becomes the common width. Changes the bound image
// in memory only.
void EvenMenuTitles();
