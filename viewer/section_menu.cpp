// The section menu. Entry positions are worked out once per opening for a
// 25-row screen (only the frame and the prompt follow the screen's height);
// the highlight moves by arrows with wrap-around, by column, and by the
// letters typed so far, matched against the padded titles. On fewer than 25
// rows the entries move up until they end above the prompt, and a column that
// still does not fit shows as many of its entries as there is room for,
// scrolled so that the highlighted one is always among them.
#include "viewer/section_menu.h"

#include <algorithm>
#include <array>

#include "console/cursor.h"
#include "console/key_codes.h"
#include "console/keyboard.h"
#include "console/screen_size.h"
#include "console/screen_writer.h"
#include "console/windows.h"
#include "manuscript/manuscript_image.h"
#include "manuscript/menu_titles.h"
#include "viewer/display/bottom_row.h"
#include "viewer/display/page_display.h"
#include "viewer/display/page_height.h"
#include "viewer/display/status_lines.h"
#include "viewer/display/viewer_state.h"

namespace {

constexpr unsigned kOneColumnMost = 15;
constexpr unsigned kTwoColumnsMost = 30;
constexpr uint8_t kThreeColumnTitleWidth = 22;
constexpr uint8_t kPrefixCapacity = 20;
constexpr FrameStyle kSingleLine = 1;

struct MenuColours {
  uint8_t foreground;
  uint8_t background;
  TextAttribute highlight;
};

struct MenuLayout {
  unsigned count = 0;    // N
  unsigned columns = 1;  // 1, 2 or 3
  int x1 = 0, x2 = 0, x3 = 0;
  int top = 0;
  unsigned m = 0;  // two columns: entries in column 1
  unsigned i = 0;  // three columns: last entry of column 1
  unsigned j = 0;  // three columns: last entry of column 2
};

// The most entries one column holds: a third of the most titles, rounded up.
constexpr unsigned kMostColumnEntries = (layout::kMaxMenuTitles + 2) / 3;

// One column of entries as the screen shows it: entries first..last, from
// column x. How far it is scrolled is kept for every number of entries a
// screen can show at once (offsets[slots]: the first that many entries are
// out of sight above), each followed as the highlight moves since the menu
// opened, so that a new height shows the window a menu opened at that height
// and given the same keys shows.
struct MenuColumn {
  unsigned first = 1, last = 0;
  int x = 0;
  std::array<unsigned, kMostColumnEntries + 1> offsets{};
  unsigned length() const { return last + 1 - first; }
};

// The menu as it stands on the screen for one opening.
struct MenuScreen {
  MenuLayout layout;
  MenuColours colours;
  std::array<MenuColumn, 3> columns;
  unsigned columnCount = 1;
  int firstRow = 0;    // the row of each column's first entry shown
  unsigned slots = 0;  // how many entries of a column show at once
  CountedString typedPrefix;
};

constexpr int kPromptColumn = 18;
constexpr uint8_t kMoreAboveGlyph = 24;  // the arrows of the bottom status line
constexpr uint8_t kMoreBelowGlyph = 25;
constexpr uint8_t kFrameVertical = 0xB3;

// The highlight is black on cyan (30h) or black on light grey (70h).
MenuColours ChooseColours() {
  if (!IsColourDisplay()) return {colour::kWhite, colour::kBlack, 0x70};
  ManuscriptHeader header = Header();
  if (header.menuStyle() < 1 || header.menuStyle() > 3) header.setMenuStyle(1);
  switch (header.menuStyle()) {
    case 2:
      return {colour::kLightGrey, colour::kBlack, 0x30};
    case 3:
      return {colour::kWhite, colour::kRed, 0x70};
    default:
      return {colour::kWhite, colour::kBlue, 0x30};
  }
}

// Three columns leave room for 22 characters; longer titles are cut in the
// image for the rest of the run.
void CutTitlesForThreeColumns(unsigned count) {
  uint8_t& width = TheManuscript().menuTitleWidth;
  if (width <= kThreeColumnTitleWidth) return;
  ManuscriptHeader header = Header();
  for (unsigned k = 1; k <= count; ++k) {
    uint8_t& length = header.menuTitleLength(k);
    length = std::min(length, kThreeColumnTitleWidth);
  }
  width = kThreeColumnTitleWidth;
}

MenuLayout LayOut(unsigned n) {
  MenuLayout l;
  l.count = n;
  const uint8_t& width = TheManuscript().menuTitleWidth;
  if (n <= kOneColumnMost) {
    l.x1 = 41 - width / 2;
    l.top = 13 - static_cast<int>(n / 2) - (n < 9 ? 1 : 0);
  } else if (n <= kTwoColumnsMost) {
    l.columns = 2;
    l.m = n - n / 2;
    l.x1 = 21 - width / 2;
    l.x2 = 61 - width / 2;
    l.top = 13 - static_cast<int>(l.m / 2);
  } else {
    l.columns = 3;
    l.i = n / 3 + (n % 3 != 0 ? 1 : 0);
    unsigned r = n - l.i;
    l.j = l.i + r / 2 + (r % 2 != 0 ? 1 : 0);
    CutTitlesForThreeColumns(n);
    l.x1 = 17 - width / 2;
    l.x2 = 41 - width / 2;
    l.x3 = 65 - width / 2;
    l.top = 13 - static_cast<int>(l.i / 2);
  }
  return l;
}

std::array<MenuColumn, 3> ColumnsOf(const MenuLayout& l, unsigned& columnCount) {
  std::array<MenuColumn, 3> c{};
  columnCount = l.columns;
  if (l.columns == 1) {
    c[0] = {1, l.count, l.x1};
  } else if (l.columns == 2) {
    c[0] = {1, l.m, l.x1};
    c[1] = {l.m + 1, l.count, l.x2};
  } else {
    c[0] = {1, l.i, l.x1};
    c[1] = {l.i + 1, l.j, l.x2};
    c[2] = {l.j + 1, l.count, l.x3};
  }
  return c;
}

unsigned HeadingCount() {
  return std::min<unsigned>(Header().headingCount(), layout::kMaxHeadings);
}

// The rows the entries may use on this screen: below the headings (or the
// frame's top edge) and above the prompt. The 25-row places are kept where
// they fit, which they always do on 25 rows or more; otherwise the entries
// move up as far as needed, and no further than those rows allow.
void PlaceRows(MenuScreen& screen) {
  const int rows = View().screenRows;
  const int firstFree = static_cast<int>(std::max(HeadingCount(), 1u)) + 1;
  const int lastFree = rows - 2;
  unsigned longest = 0;
  for (unsigned c = 0; c < screen.columnCount; ++c) {
    longest = std::max(longest, screen.columns[c].length());
  }
  const int lastIfFitting = lastFree - static_cast<int>(longest) + 1;
  screen.firstRow = std::max(firstFree, std::min(screen.layout.top + 1, lastIfFitting));
  // A screen too low for even one entry (never one the terminal edge takes)
  // still shows one, over the prompt.
  screen.slots = static_cast<unsigned>(std::max(1, lastFree - screen.firstRow + 1));
  screen.slots = std::min(screen.slots, std::max(longest, 1u));
}

// The entries of the column out of sight above on this screen.
unsigned OffsetOf(const MenuScreen& screen, const MenuColumn& column) {
  return screen.slots <= kMostColumnEntries ? column.offsets[screen.slots] : 0;
}

unsigned ColumnOf(const MenuScreen& screen, unsigned k) {
  unsigned c = 0;
  while (c + 1 < screen.columnCount && k > screen.columns[c].last) ++c;
  return c;
}

bool Shown(const MenuScreen& screen, unsigned k) {
  const MenuColumn& column = screen.columns[ColumnOf(screen, k)];
  const unsigned slot = k - column.first;
  const unsigned offset = OffsetOf(screen, column);
  return slot >= offset && slot < offset + screen.slots;
}

void DrawEntry(const MenuScreen& screen, unsigned k, TextAttribute attribute) {
  if (!Shown(screen, k)) return;
  const MenuColumn& column = screen.columns[ColumnOf(screen, k)];
  const int row = screen.firstRow + static_cast<int>(k - column.first - OffsetOf(screen, column));
  PutText(static_cast<uint8_t>(column.x), static_cast<uint8_t>(row), attribute,
          Header().menuTitle(k));
}

TextAttribute NormalAttribute(const MenuScreen& screen) {
  return MakeAttribute(screen.colours.foreground, screen.colours.background);
}

// The cell left of a column's titles, where its arrows stand when some of
// its entries are out of sight; none when another column's titles or the
// screen's edge are there.
int MarkerColumn(const MenuScreen& screen, unsigned c) {
  const int marker = screen.columns[c].x - 1;
  if (marker < 1) return 0;
  if (c > 0 && marker <= screen.columns[c - 1].x + TheManuscript().menuTitleWidth - 1) return 0;
  return marker;
}

void DrawMarkers(const MenuScreen& screen, unsigned c) {
  const MenuColumn& column = screen.columns[c];
  const int x = MarkerColumn(screen, c);
  if (column.length() <= screen.slots || x == 0) return;
  const uint8_t plain = x == 1 ? kFrameVertical : ' ';
  const unsigned offset = OffsetOf(screen, column);
  const bool above = offset > 0;
  const bool below = offset + screen.slots < column.length();
  CountedString mark;
  AppendChar(mark, above ? kMoreAboveGlyph : plain);
  PutText(static_cast<uint8_t>(x), static_cast<uint8_t>(screen.firstRow), NormalAttribute(screen),
          mark);
  mark[0] = below ? kMoreBelowGlyph : plain;
  PutText(static_cast<uint8_t>(x),
          static_cast<uint8_t>(screen.firstRow + static_cast<int>(screen.slots) - 1),
          NormalAttribute(screen), mark);
}

void DrawColumn(const MenuScreen& screen, unsigned c) {
  const MenuColumn& column = screen.columns[c];
  for (unsigned k = column.first; k <= column.last; ++k) {
    DrawEntry(screen, k, NormalAttribute(screen));
  }
  DrawMarkers(screen, c);
}

// How far a window of `slots` entries, scrolled by `offset`, scrolls to show
// entry `slot` of its column: not at all when it is in sight, else just far
// enough.
unsigned OffsetShowing(unsigned offset, unsigned slot, unsigned slots) {
  if (slot < offset) return slot;
  if (slot >= offset + slots) return slot + 1 - slots;
  return offset;
}

// Scrolls the column of entry k, when it is out of sight, just far enough to
// show it, and draws that column again; at every other height the column's
// window follows in the same way.
void ScrollToShow(MenuScreen& screen, unsigned k) {
  const unsigned c = ColumnOf(screen, k);
  MenuColumn& column = screen.columns[c];
  const unsigned slot = k - column.first;
  const unsigned before = OffsetOf(screen, column);
  for (unsigned slots = 1; slots <= kMostColumnEntries; ++slots) {
    column.offsets[slots] = OffsetShowing(column.offsets[slots], slot, slots);
  }
  if (OffsetOf(screen, column) != before) DrawColumn(screen, c);
}

unsigned ColumnMove(const MenuLayout& l, unsigned k, bool left) {
  const unsigned n = l.count;
  if (l.columns == 2) return std::min(k > l.m ? k - l.m : k + l.m, n);
  if (l.columns != 3) return k;
  if (k <= l.i) return left ? std::min(k + l.j, n) : k + l.i;
  if (k <= l.j) return left ? k - l.i : std::min(k - l.i + l.j, n);
  return left ? k - l.j + l.i : k - l.j;
}

unsigned MoveByExtendedKey(const MenuLayout& l, unsigned k, uint8_t scanCode) {
  const unsigned n = l.count;
  switch (scanCode) {
    case key::kUp:
      return k == 1 ? n : k - 1;
    case key::kDown:
      return k == n ? 1 : k + 1;
    case key::kHome:
      return 1;
    case key::kEnd:
      return n;
    case key::kLeft:
      return ColumnMove(l, k, true);
    case key::kRight:
      return ColumnMove(l, k, false);
    default:
      return k;
  }
}

bool IsPrefixCharacter(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ';
}

unsigned MatchLength(const CountedString& prefix, const CountedString& title) {
  unsigned shorter = std::min(prefix.length, title.length);
  unsigned same = 0;
  while (same < shorter && UpperCaseKey(prefix[same]) == UpperCaseKey(title[same])) ++same;
  return same;
}

// The entry that shares the most leading characters with the prefix, the
// lowest-numbered among equals; `k` when none shares even one.
unsigned BestMatch(const CountedString& prefix, unsigned n, unsigned k) {
  unsigned best = 0;
  for (unsigned entry = 1; entry <= n; ++entry) {
    unsigned length = MatchLength(prefix, Header().menuTitle(entry));
    if (length > best) {
      best = length;
      k = entry;
    }
  }
  return k;
}

void EraseLastTyped() {
  MoveCursor(static_cast<uint8_t>(CursorColumn() - 1), CursorRow());
  WriteAtCursor(Counted(" "));
  MoveCursor(static_cast<uint8_t>(CursorColumn() - 1), CursorRow());
}

unsigned HandleCharacter(CountedString& prefix, uint8_t c, unsigned n, unsigned k) {
  if (IsPrefixCharacter(c)) {
    if (prefix.length >= kPrefixCapacity) return k;
    CountedString shown;
    AppendChar(shown, c);
    WriteAtCursor(shown);
    AppendChar(prefix, c);
    return BestMatch(prefix, n, k);
  }
  if (c == key::kBackspace && !prefix.empty()) {
    --prefix.length;
    EraseLastTyped();
  }
  return k;
}

void DrawMenuScreen(const MenuScreen& screen) {
  ManuscriptHeader header = Header();
  const MenuColours& colours = screen.colours;
  DrawFrame(1, 1, kScreenColumns, View().screenRows, colours.foreground, colours.background,
            kSingleLine);
  for (unsigned t = 1; t <= HeadingCount(); ++t) {
    PutTextCentred(1, kScreenColumns, static_cast<uint8_t>(t), colour::kYellow, colours.background,
                   header.headingLine(t));
  }
  for (unsigned c = 0; c < screen.columnCount; ++c) DrawColumn(screen, c);
}

// The prompt and the letters typed so far; the cursor stands behind them.
void ShowPrompt(const MenuScreen& screen) {
  CurrentAttribute() = NormalAttribute(screen);
  MoveCursor(kPromptColumn, static_cast<uint8_t>(View().screenRows - 1));
  WriteAtCursor(Counted("Use arrow keys or type letters: "));
  WriteAtCursor(screen.typedPrefix);
}

// Everything of the menu drawn on the prepared screen for its height, with
// the highlight in sight.
void ShowMenu(MenuScreen& screen, unsigned selection) {
  PlaceRows(screen);
  ScrollToShow(screen, selection);
  DrawMenuScreen(screen);
  ShowCursor();
  DrawEntry(screen, selection, screen.colours.highlight);
  ShowPrompt(screen);
}

// The terminal's new height: the menu is drawn again for it, with the same
// highlight and the letters typed so far.
void LayOutAgain(MenuScreen& screen, unsigned selection) {
  TakeTerminalHeightForView();
  FillBlock(1, 1, kScreenColumns, View().screenRows, screen.colours.foreground,
            screen.colours.background, ' ');
  ShowMenu(screen, selection);
}

}  // namespace

std::optional<uint8_t> RunMenu(uint8_t foreground, uint8_t background, TextAttribute highlight) {
  const unsigned n = std::min<unsigned>(Header().menuCount(), layout::kMaxMenuTitles);
  MenuScreen screen;
  screen.layout = LayOut(n);
  screen.colours = {foreground, background, highlight};
  screen.columns = ColumnsOf(screen.layout, screen.columnCount);
  uint8_t& selection = TheViewer().menuSelection;  // kept from one opening to the next
  if (selection < 1 || selection > n) selection = 1;
  ShowMenu(screen, selection);

  KeyPress key{};
  for (;;) {
    const InputEvent input = ReadKeyOrResize();
    if (input.kind == InputEvent::kResize) {
      if (TerminalHeightChanged()) LayOutAgain(screen, selection);
      continue;
    }
    key = input.key;
    DrawEntry(screen, selection, NormalAttribute(screen));
    unsigned k = selection;
    k = key.extended ? MoveByExtendedKey(screen.layout, k, key.code)
                     : HandleCharacter(screen.typedPrefix, key.code, n, k);
    selection = static_cast<uint8_t>(k);
    ScrollToShow(screen, selection);
    DrawEntry(screen, selection, highlight);
    if (!key.extended && (key.code == key::kEnter || key.code == key::kEsc)) break;
  }

  HideCursor();
  if (key.code == key::kEsc) return std::nullopt;
  return selection;
}

void SectionMenu() {
  DisableBlink(TheConsole().videoType);
  MenuColours colours = ChooseColours();
  FillBlock(1, 1, kScreenColumns, View().screenRows, colours.foreground, colours.background, ' ');
  const std::optional<uint8_t> chosen =
      RunMenu(colours.foreground, colours.background, colours.highlight);
  if (chosen) {
    // A damaged section table must not put the view before line 1.
    SetTopLine(std::max<uint16_t>(1, Header().sectionFirstLine(*chosen)));
  }
  DrawStatusBars();
  DrawPage();
}
