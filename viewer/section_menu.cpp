// The section menu. Entry positions are worked out once per opening for a
// 25-row screen (only the frame and the prompt follow the screen's height);
// the highlight moves by arrows with wrap-around, by column, and by the
// letters typed so far, matched against the padded titles.
#include "viewer/section_menu.h"

#include <algorithm>

#include "console/cursor.h"
#include "console/key_codes.h"
#include "console/keyboard.h"
#include "console/screen_writer.h"
#include "console/windows.h"
#include "manuscript/manuscript_image.h"
#include "manuscript/menu_titles.h"
#include "viewer/display/bottom_row.h"
#include "viewer/display/page_display.h"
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

struct EntryPosition {
  int column;
  int row;
};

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

EntryPosition PositionOf(const MenuLayout& l, unsigned k) {
  int rank = static_cast<int>(k);
  if (l.columns == 2 && k > l.m) return {l.x2, l.top + rank - static_cast<int>(l.m)};
  if (l.columns == 3 && k > l.j) return {l.x3, l.top + rank - static_cast<int>(l.j)};
  if (l.columns == 3 && k > l.i) return {l.x2, l.top + rank - static_cast<int>(l.i)};
  return {l.x1, l.top + rank};
}

void DrawEntry(const MenuLayout& l, unsigned k, TextAttribute attribute) {
  EntryPosition p = PositionOf(l, k);
  PutText(static_cast<uint8_t>(p.column), static_cast<uint8_t>(p.row), attribute,
          Header().menuTitle(k));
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

uint8_t FoldLetter(uint8_t c) {
  return (c >= 'a' && c <= 'z') ? c - 32 : c;
}

bool IsPrefixCharacter(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ';
}

unsigned MatchLength(const CountedString& prefix, const CountedString& title) {
  unsigned shorter = std::min(prefix.length, title.length);
  unsigned same = 0;
  while (same < shorter && FoldLetter(prefix[same]) == FoldLetter(title[same])) ++same;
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

void DrawMenuScreen(const MenuLayout& l, const MenuColours& colours) {
  ManuscriptHeader header = Header();
  DrawFrame(1, 1, kScreenColumns, View().screenRows, colours.foreground, colours.background,
            kSingleLine);
  unsigned headings = std::min<unsigned>(header.headingCount(), layout::kMaxHeadings);
  for (unsigned t = 1; t <= headings; ++t) {
    PutTextCentred(1, kScreenColumns, static_cast<uint8_t>(t), colour::kYellow, colours.background,
                   header.headingLine(t));
  }
  TextAttribute normal = MakeAttribute(colours.foreground, colours.background);
  for (unsigned k = 1; k <= l.count; ++k) DrawEntry(l, k, normal);
}

}  // namespace

void RunMenu(uint8_t foreground, uint8_t background, TextAttribute highlight) {
  const unsigned n = std::min<unsigned>(Header().menuCount(), layout::kMaxMenuTitles);
  const MenuLayout l = LayOut(n);
  const TextAttribute normal = MakeAttribute(foreground, background);
  CountedString typedPrefix;
  uint8_t& selection = TheViewer().menuSelection;  // kept from one opening to the next
  if (selection < 1 || selection > n) selection = 1;

  DrawMenuScreen(l, {foreground, background, highlight});
  ShowCursor();
  DrawEntry(l, selection, highlight);
  CurrentAttribute() = normal;
  MoveCursor(18, static_cast<uint8_t>(View().screenRows - 1));
  WriteAtCursor(Counted("Use arrow keys or type letters: "));

  KeyPress key{};
  do {
    key = ReadKeyPress();
    DrawEntry(l, selection, normal);
    unsigned k = selection;
    k = key.extended ? MoveByExtendedKey(l, k, key.code)
                     : HandleCharacter(typedPrefix, key.code, n, k);
    selection = static_cast<uint8_t>(k);
    DrawEntry(l, selection, highlight);
  } while (key.extended || (key.code != key::kEnter && key.code != key::kEsc));

  TheViewer().promptCancelled = key.code == key::kEsc ? key::kEsc : 0;
  HideCursor();
}

void SectionMenu() {
  DisableBlink(TheConsole().videoType);
  MenuColours colours = ChooseColours();
  FillBlock(1, 1, kScreenColumns, View().screenRows, colours.foreground, colours.background, ' ');
  RunMenu(colours.foreground, colours.background, colours.highlight);
  if (TheViewer().promptCancelled != key::kEsc) {
    // A damaged section table must not put the view before line 1.
    SetTopLine(std::max<uint16_t>(1, Header().sectionFirstLine(TheViewer().menuSelection)));
  }
  DrawStatusBars();
  DrawPage();
}
