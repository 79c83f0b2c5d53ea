// The information box is the reader's one pop-up window: the window stack
// saves the cells and the cursor under it and gives them back on closing.
// It stands on columns 8 to 72 and rows 6 to 20 wherever those rows are text
// rows (21 rows or more). On a lower screen it moves up and shrinks so that
// both status lines stay in sight: the blank rows around the lines go first,
// then the lines that do not fit scroll, with the section menu's arrows
// beside them and the arrow keys to move them. A new terminal height while
// it is open gives the page the new height and opens the box again for it.
#include "viewer/information_box.h"

#include <algorithm>
#include <optional>

#include "console/key_codes.h"
#include "console/keyboard.h"
#include "console/screen_size.h"
#include "console/windows.h"
#include "manuscript/manuscript_image.h"
#include "search/hit_display.h"
#include "viewer/display/colour_schemes.h"
#include "viewer/display/page_height.h"
#include "viewer/display/viewer_state.h"

namespace {

constexpr uint8_t kBoxLeft = 8;
constexpr uint8_t kBoxTop = 6;
constexpr uint8_t kBoxRight = 72;
constexpr unsigned kBoxHeight = 15;  // rows 6 to 20
constexpr uint8_t kTextLeft = 10;    // the lines are centred in columns 10 to 70
constexpr uint8_t kTextRight = 70;
constexpr uint8_t kArrowColumn = 10;     // left of every line, as the menu has them
constexpr uint8_t kMoreAboveGlyph = 24;  // the arrows of the bottom status line
constexpr uint8_t kMoreBelowGlyph = 25;
constexpr FrameStyle kSingleLine = 1;

struct BoxColours {
  uint8_t foreground;
  uint8_t background;
};

// The box on a screen of some height: its rows, where its lines start, how
// many show at once and how many are scrolled out of sight above.
struct BoxLayout {
  uint8_t top = kBoxTop;
  uint8_t bottom = kBoxTop + kBoxHeight - 1;
  uint8_t firstLineRow = kBoxTop + 2;
  unsigned shown = 0;
  unsigned count = 0;
  unsigned scrolled = 0;
  bool scrolls() const { return shown < count; }
};

BoxColours ChooseColours() {
  if (IsColourDisplay()) return {colour::kWhite, colour::kBlue};
  return {colour::kLightGrey, colour::kBlack};
}

unsigned InfoCount() {
  return std::min<unsigned>(Header().infoCount(), layout::kMaxInfoLines);
}

// The box fits between the status lines: as high as the 15 rows and no lower
// than row 6, moved up and made lower only as far as the screen needs. One
// blank row stays above the lines while they all fit below it.
BoxLayout LayOutBox(unsigned scrolled) {
  BoxLayout box;
  const unsigned rows = View().screenRows;
  const unsigned height = std::min(kBoxHeight, rows - 2);
  box.top = static_cast<uint8_t>(std::min<unsigned>(kBoxTop, rows - height));
  box.bottom = static_cast<uint8_t>(box.top + height - 1);
  box.count = InfoCount();
  const unsigned inside = height - 2;
  const unsigned lead = inside > box.count ? 1 : 0;
  box.firstLineRow = static_cast<uint8_t>(box.top + 1 + lead);
  box.shown = std::min(box.count, inside - lead);
  box.scrolled = std::min(scrolled, box.count - box.shown);
  return box;
}

void PutArrow(uint8_t row, uint8_t glyph, const BoxColours& colours) {
  CountedString arrow;
  AppendChar(arrow, glyph);
  PutText(kArrowColumn, row, MakeAttribute(colours.foreground, colours.background), arrow);
}

// The lines in sight, each row cleared first, and the arrows of a box whose
// lines scroll.
void DrawLines(const BoxLayout& box, const BoxColours& colours) {
  const ManuscriptHeader header = Header();
  for (unsigned slot = 0; slot < box.shown; ++slot) {
    const auto row = static_cast<uint8_t>(box.firstLineRow + slot);
    FillBlock(kTextLeft, row, kTextRight, row, colours.foreground, colours.background, ' ');
    PutTextCentred(kTextLeft, kTextRight, row, colours.foreground, colours.background,
                   header.infoLine(box.scrolled + slot + 1));
  }
  if (!box.scrolls()) return;
  const auto lastRow = static_cast<uint8_t>(box.firstLineRow + box.shown - 1);
  if (box.scrolled > 0) PutArrow(box.firstLineRow, kMoreAboveGlyph, colours);
  if (box.scrolled + box.shown < box.count) PutArrow(lastRow, kMoreBelowGlyph, colours);
}

void OpenBox(const BoxLayout& box, const BoxColours& colours) {
  OpenWindow(kBoxLeft, box.top, kBoxRight, box.bottom, colours.foreground, colours.background,
             kSingleLine);
  CurrentAttribute() = MakeAttribute(colours.foreground, colours.background);
  DrawLines(box, colours);
}

// The page takes the terminal's new height (with a search hit's mark kept),
// and the box is opened again over it, scrolled as far as it was.
BoxLayout ReopenForNewHeight(const BoxLayout& box, const BoxColours& colours) {
  CloseWindow();
  FitPageToTerminal();
  KeepHitOnPage();
  const BoxLayout again = LayOutBox(box.scrolled);
  OpenBox(again, colours);
  return again;
}

// Where a key scrolls the lines of a box that scrolls; nothing for a key that
// closes it instead.
std::optional<unsigned> ScrolledByKey(const BoxLayout& box, const KeyPress& key) {
  if (!box.scrolls() || !key.extended) return std::nullopt;
  const unsigned most = box.count - box.shown;
  switch (key.code) {
    case key::kUp:
      return box.scrolled > 0 ? box.scrolled - 1 : 0;
    case key::kDown:
      return std::min(box.scrolled + 1, most);
    case key::kPgUp:
      return box.scrolled > box.shown ? box.scrolled - box.shown : 0;
    case key::kPgDn:
      return std::min(box.scrolled + box.shown, most);
    case key::kHome:
      return 0u;
    case key::kEnd:
      return most;
    default:
      return std::nullopt;
  }
}

}  // namespace

void InformationBox() {
  const BoxColours colours = ChooseColours();
  BoxLayout box = LayOutBox(0);
  OpenBox(box, colours);
  for (;;) {
    const InputEvent input = ReadKeyOrResize();
    if (input.kind == InputEvent::kResize) {
      if (TerminalHeightChanged()) box = ReopenForNewHeight(box, colours);
      continue;
    }
    const std::optional<unsigned> scrolled = ScrolledByKey(box, input.key);
    if (!scrolled) break;  // any other key closes the box and does nothing else
    box.scrolled = *scrolled;
    DrawLines(box, colours);
  }
  CloseWindow();
  UseBodyAttribute();
}
