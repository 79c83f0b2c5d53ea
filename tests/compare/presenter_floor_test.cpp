// The floor against the presenter's own frames: the page's usual changes on
// an xterm of 80 and of 100 columns, each frame fed to libvterm, which must
// then show the console's grid (so that the floor is held against bytes
// that do the move), and the floor may never be above those bytes. The
// presenter knows the pen and the cursor the frame starts from, which the
// floor counts as unknown; the bytes that set them go with the frame.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include "bench/compare/least_bytes.h"
#include "bench/compare/scroll_region.h"
#include "common/cp437.h"
#include "console/console_state.h"
#include "console/terminal/presenter.h"
#include "console/terminal/terminal_capabilities.h"
#include "harness/vterm_screen.h"

namespace {

constexpr uint8_t kRows = 25;
constexpr uint8_t kTextAttribute = 0x17;    // light grey on blue
constexpr uint8_t kStatusAttribute = 0x70;  // black on light grey
constexpr uint8_t kEmphasisAttribute = 0x1E;

// The terminal's colour number for each PC colour 0 to 7 (PC 1 is blue).
constexpr int kTerminalOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::string_view kWords =
    "Of the making of many books there is no end, and much study is a weariness of the flesh. "
    "Let us hear the conclusion of the whole matter, for this is the whole duty of man. ";

// A text line that differs from its neighbours in words and in length.
std::string TextLine(unsigned number) {
  size_t start = (number * 11) % (kWords.size() - 80);
  return std::string(kWords.substr(start, 20 + (number * 37) % 58));
}

void PutRow(Console& console, unsigned row, uint8_t attribute, std::string_view text,
            unsigned firstColumn = 1) {
  uint8_t* cells = console.cells.data() + (row - 1) * kRowBytes;
  for (unsigned column = 1; column <= kScreenColumns; ++column) {
    size_t at = column >= firstColumn ? column - firstColumn : text.size();
    cells[(column - 1) * 2] = static_cast<uint8_t>(at < text.size() ? text[at] : ' ');
    cells[(column - 1) * 2 + 1] = attribute;
  }
}

// What the terminal must show for the console's grid: each cell's glyph in
// its attribute's colours, the 80 columns centred, margins blank in the
// terminal's own colours.
ScreenSnapshot Shown(const Console& console, int columns) {
  ScreenSnapshot screen{kRows, columns,
                        std::vector<ScreenCell>(static_cast<size_t>(kRows * columns))};
  const int offset = (columns - static_cast<int>(kScreenColumns)) / 2;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= static_cast<int>(kScreenColumns); ++column) {
      const uint8_t* cell =
          console.cells.data() +
          static_cast<size_t>((row - 1) * static_cast<int>(kRowBytes) + (column - 1) * 2);
      const uint8_t attribute = cell[1];
      ScreenCell& shown = screen.At(row, column + offset);
      shown.character = kCp437ToUnicode[cell[0]];
      shown.foreground = kTerminalOfPc[attribute & 7] + (attribute & 8);
      shown.background = kTerminalOfPc[(attribute >> 4) & 7];
      shown.blink = (attribute & 0x80) != 0;
    }
  }
  return screen;
}

std::string Address(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

struct FloorCheck {
  size_t floor;
  size_t sent;  // the frame with what sets its pen and cursor
};

// The presenter on a page of text with its two bars, and the terminal it
// draws on.
class PresentedPage {
 public:
  explicit PresentedPage(int columns)
      : columns_(columns), presenter_(Settings(columns)), terminal_(kRows, columns) {
    console_.screenRows = kRows;
    console_.cells.assign(kRows * kRowBytes, 0);
    console_.cursorShape = {14, 0};  // hidden
    PutRow(console_, 1, kStatusAttribute, "  Ecclesiastes, the twelfth chapter");
    ShowPageAt(1);
    Send(presenter_.Frame(console_));
  }

  Console& console() { return console_; }

  void ShowPageAt(unsigned firstLine, unsigned shift = 0) {
    firstLine_ = firstLine;
    for (unsigned row = 2; row < kRows; ++row) {
      std::string line = TextLine(firstLine + row - 2);
      PutRow(console_, row, kTextAttribute, shift < line.size() ? line.substr(shift) : "");
    }
    ShowLineNumber();
  }

  // The text rows moved by one, the line that comes in drawn, the move
  // hinted as the page display hints it.
  void ScrollBy(int lines) {
    uint8_t* cells = console_.cells.data();
    const size_t textRows = kRows - 3;
    if (lines > 0) {
      std::memmove(cells + kRowBytes, cells + 2 * kRowBytes, textRows * kRowBytes);
      ++firstLine_;
      PutRow(console_, kRows - 1, kTextAttribute, TextLine(firstLine_ + kRows - 3));
      console_.pendingScrolls.push_back({2, kRows - 1, ScrollHint::kUp});
    } else {
      std::memmove(cells + 2 * kRowBytes, cells + kRowBytes, textRows * kRowBytes);
      --firstLine_;
      PutRow(console_, 2, kTextAttribute, TextLine(firstLine_));
      console_.pendingScrolls.push_back({2, kRows - 1, ScrollHint::kDown});
    }
    ShowLineNumber();
  }

  // The next frame, checked: libvterm shows the grid after it, and the
  // floor for the move is set beside the frame's bytes.
  FloorCheck Present(LeastMove move) {
    const ScreenSnapshot before = terminal_.Snapshot();
    const std::string startState = StartState();
    move.region = RegionAfter(sent_, kRows);
    const std::string frame = presenter_.Frame(console_);
    Send(frame);
    const ScreenSnapshot after = terminal_.Snapshot();
    EXPECT_EQ(after, Shown(console_, columns_)) << "the frame does not show the grid";
    return {LeastBytes(before, after, move), startState.size() + frame.size()};
  }

  // A repaint of everything, as after a suspend: its bytes beside the
  // least repaint of the screen.
  FloorCheck Repaint() {
    presenter_.Invalidate();
    const std::string frame = presenter_.Frame(console_);
    Send(frame);
    const ScreenSnapshot after = terminal_.Snapshot();
    EXPECT_EQ(after, Shown(console_, columns_)) << "the repaint does not show the grid";
    return {LeastRepaintBytes(after), frame.size()};
  }

 private:
  static PresenterSettings Settings(int columns) {
    PresenterSettings settings;
    settings.capabilities = XtermCapabilities();
    settings.terminalRows = kRows;
    settings.terminalColumns = static_cast<unsigned>(columns);
    return settings;
  }

  void ShowLineNumber() {
    PutRow(console_, kRows, kStatusAttribute, "  Line " + std::to_string(firstLine_));
  }

  void Send(const std::string& frame) {
    terminal_.Feed(frame);
    sent_ += frame;
  }

  // Bytes that take any terminal to the cursor and the pen this one has:
  // the pen read off a copy that draws a character with it.
  std::string StartState() const {
    VtermScreen copy(kRows, columns_);
    copy.Feed(sent_);
    copy.Feed("\x1b[HX");
    ScreenCell pen = copy.Cell(1, 1);
    pen.character = U' ';
    return Address(terminal_.cursorRow(), terminal_.cursorColumn()) + "\x1b[m" +
           PenChange(ScreenCell{}, pen);
  }

  int columns_;
  Console console_;
  Presenter presenter_;
  VtermScreen terminal_;
  std::string sent_;
  unsigned firstLine_ = 1;
};

class PresenterFloor : public testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Widths, PresenterFloor, testing::Values(80, 100));

#define EXPECT_FLOOR_BELOW(check)                                             \
  do {                                                                        \
    const FloorCheck result = (check);                                        \
    EXPECT_LE(result.floor, result.sent) << "the floor is above real output"; \
  } while (0)

TEST_P(PresenterFloor, LinesScrolledUpAndDown) {
  PresentedPage page(GetParam());
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("down " + std::to_string(i));
    page.ScrollBy(1);
    EXPECT_FLOOR_BELOW(page.Present({{2, kRows - 1, 1}, {}}));
  }
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("up " + std::to_string(i));
    page.ScrollBy(-1);
    EXPECT_FLOOR_BELOW(page.Present({{2, kRows - 1, -1}, {}}));
  }
}

TEST_P(PresenterFloor, PagesFurtherOnAndBack) {
  PresentedPage page(GetParam());
  for (unsigned first : {24u, 47u, 3u}) {
    SCOPED_TRACE("page at line " + std::to_string(first));
    page.ShowPageAt(first);
    EXPECT_FLOOR_BELOW(page.Present({}));
  }
}

TEST_P(PresenterFloor, PageMovedSideways) {
  PresentedPage page(GetParam());
  for (unsigned shift : {1u, 2u, 1u, 0u}) {
    SCOPED_TRACE("shifted by " + std::to_string(shift));
    page.ShowPageAt(1, shift);
    EXPECT_FLOOR_BELOW(page.Present({{}, {}, true}));
  }
}

// Words of the page re-coloured, as a search hit marks them, and a message
// on the bottom row.
TEST_P(PresenterFloor, CellsRecolouredAndAMessage) {
  PresentedPage page(GetParam());
  Console& console = page.console();
  for (unsigned row : {3u, 12u, 20u}) {
    uint8_t* cells = console.cells.data() + (row - 1) * kRowBytes;
    for (unsigned column = 5; column < 12; ++column) cells[column * 2 + 1] = kEmphasisAttribute;
  }
  PutRow(console, kRows, 0x4F, "Search unsuccessful", 30);
  EXPECT_FLOOR_BELOW(page.Present({}));
}

// Frames of random cells in a few attributes, on the page as it stands.
TEST_P(PresenterFloor, RandomChanges) {
  PresentedPage page(GetParam());
  std::mt19937 random(7);
  const uint8_t attributes[] = {kTextAttribute, kStatusAttribute, kEmphasisAttribute, 0x07, 0x9F};
  for (int frame = 0; frame < 40; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    const int changes = 1 + static_cast<int>(random() % 60);
    for (int i = 0; i < changes; ++i) {
      uint8_t* cell = page.console().cells.data() + random() % (kRows * kRowBytes / 2) * 2;
      cell[0] = random() % 3 ? static_cast<uint8_t>(' ' + random() % 90) : ' ';
      cell[1] = attributes[random() % std::size(attributes)];
    }
    EXPECT_FLOOR_BELOW(page.Present({}));
  }
}

TEST_P(PresenterFloor, FullRepaints) {
  PresentedPage page(GetParam());
  EXPECT_FLOOR_BELOW(page.Repaint());
  page.ShowPageAt(30, 3);
  EXPECT_FLOOR_BELOW(page.Repaint());
}

}  // namespace
