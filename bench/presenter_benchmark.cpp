// Bytes the presenter sends to the terminal for the page's usual changes on
// an 80 x 25 screen: a one-row scroll of the 23 text rows (with the scroll
// hint, and without it for comparison) and a full repaint, each against the
// least a one-row scroll needs once the region of the text rows is set (it
// stays set): the cursor to the bottom text row, one line feed, and the new
// row's text, whose trailing blanks come in with the line feed in the pen
// set before it. The scroll with the hint is measured on a 100-column
// terminal too, with and without bce: there the line feed goes in the
// terminal's own colours, for the margins, and the text's pen follows it.
// A page further on and a page shifted sideways, on 80 and 132 columns, are
// measured in bytes. Time per frame is reported as well.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "console/console_state.h"
#include "console/terminal/presenter.h"
#include "console/terminal/terminal_capabilities.h"

namespace {

constexpr uint8_t kRows = 25;
constexpr uint8_t kTextAttribute = 0x17;
constexpr uint8_t kStatusAttribute = 0x70;
constexpr std::string_view kWords =
    "It was the best of times, it was the worst of times, it was the age of wisdom, it was the "
    "age of foolishness, it was the epoch of belief, it was the epoch of incredulity, ";

void PutRow(Console& console, unsigned row, uint8_t attribute, std::string_view text) {
  size_t at = (row - 1) * kRowBytes;
  for (unsigned column = 0; column < kScreenColumns; ++column) {
    console.cells[at + column * 2] =
        static_cast<uint8_t>(column < text.size() ? text[column] : ' ');
    console.cells[at + column * 2 + 1] = attribute;
  }
}

// A text row that differs from its neighbours, as manuscript lines do.
std::string TextRow(unsigned lineNumber) {
  size_t start = (lineNumber * 7) % (kWords.size() - 80);
  return std::string(kWords.substr(start, 60 + lineNumber % 20));
}

struct Page {
  explicit Page(unsigned columns = kScreenColumns, bool backgroundErase = true)
      : presenter(Settings(columns, backgroundErase)) {
    console.screenRows = kRows;
    console.cells.assign(kRows * kRowBytes, 0);
    console.cursorShape = {14, 0};
    PutRow(console, 1, kStatusAttribute, "  A Tale of Two Cities");
    PutRow(console, kRows, kStatusAttribute, "  Line     1   0%");
    for (unsigned row = 2; row < kRows; ++row) PutRow(console, row, kTextAttribute, TextRow(row));
    presenter.Frame(console);
  }

  static PresenterSettings Settings(unsigned columns, bool backgroundErase) {
    PresenterSettings settings;
    settings.capabilities = XtermCapabilities();
    settings.capabilities.backgroundErase = backgroundErase;
    settings.terminalRows = kRows;
    settings.terminalColumns = columns;
    return settings;
  }

  // The text rows 2..24 move up by one and the next line comes in at the
  // bottom, as the page display does for the down arrow.
  void ScrollTextUp(bool withHint) {
    uint8_t* cells = console.cells.data();
    std::memmove(cells + kRowBytes, cells + 2 * kRowBytes, (kRows - 3) * kRowBytes);
    PutRow(console, kRows - 1, kTextAttribute, TextRow(nextLine++));
    if (withHint) console.pendingScrolls.push_back({2, kRows - 1, ScrollHint::kUp});
  }

  Console console;
  Presenter presenter;
  unsigned nextLine = kRows;
};

// The least a one-row scroll of the text rows can cost on this terminal,
// with the region set: addressing the bottom text row, a line feed there and
// the new row's text (a pen change is needed only when it is not the text's).
// With margins, the address names the column, and the line feed goes in the
// plain pen, so the text's pen is set after it.
size_t LeastScrollBytes(unsigned lineNumber, unsigned columns = kScreenColumns) {
  if (columns <= kScreenColumns)
    return std::string("\x1b[24H").size() + XtermCapabilities().scrollUp.size() +
           TextRow(lineNumber).size();
  const std::string address = "\x1b[24;" + std::to_string((columns - kScreenColumns) / 2 + 1) + "H";
  return address.size() + std::string("\x1b[m").size() + XtermCapabilities().scrollUp.size() +
         std::string("\x1b[37;44m").size() + TextRow(lineNumber).size();
}

// A frame after each `edit` of the page; the bytes per frame are reported,
// and where `least` gives the least a one-row scroll costs before each edit
// (0 where it gives none), that least and the frames' bytes against it.
template <typename Edit, typename Least>
void MeasureFrames(benchmark::State& state, Page& page, Edit edit, Least least) {
  size_t bytes = 0, leastBytes = 0, frames = 0;
  for (auto _ : state) {
    leastBytes += least();
    edit();
    std::string frame = page.presenter.Frame(page.console);
    bytes += frame.size();
    ++frames;
    benchmark::DoNotOptimize(frame.data());
  }
  const double perFrame = frames ? static_cast<double>(bytes) / static_cast<double>(frames) : 0;
  state.counters["bytes_per_frame"] = perFrame;
  if (leastBytes == 0) return;
  const double leastPerFrame = static_cast<double>(leastBytes) / static_cast<double>(frames);
  state.counters["least_scroll_bytes"] = leastPerFrame;
  state.counters["times_least"] = perFrame / leastPerFrame;
}

template <typename Edit>
void MeasureFrames(benchmark::State& state, Page& page, Edit edit) {
  MeasureFrames(state, page, edit, [] { return size_t{0}; });
}

// Arguments: the terminal's columns, and 1 where its entry claims bce.
void BM_ScrollOneRowWithHint(benchmark::State& state) {
  const auto columns = static_cast<unsigned>(state.range(0));
  Page page(columns, state.range(1) != 0);
  MeasureFrames(
      state, page, [&page] { page.ScrollTextUp(true); },
      [&page, columns] { return LeastScrollBytes(page.nextLine, columns); });
}
BENCHMARK(BM_ScrollOneRowWithHint)->Args({80, 1})->Args({100, 1})->Args({100, 0});

void BM_ScrollOneRowWithoutHint(benchmark::State& state) {
  Page page;
  MeasureFrames(
      state, page, [&page] { page.ScrollTextUp(false); },
      [&page] { return LeastScrollBytes(page.nextLine); });
}
BENCHMARK(BM_ScrollOneRowWithoutHint);

void BM_FullRepaint(benchmark::State& state) {
  Page page;
  MeasureFrames(
      state, page, [&page] { page.presenter.Invalidate(); },
      [&page] { return LeastScrollBytes(page.nextLine); });
}
BENCHMARK(BM_FullRepaint);

// A page further on: every text row new, no scroll hints, as PgDn does.
// Argument: the terminal's columns.
void BM_PageDown(benchmark::State& state) {
  Page page(static_cast<unsigned>(state.range(0)));
  MeasureFrames(state, page, [&page] {
    for (unsigned row = 2; row < kRows; ++row)
      PutRow(page.console, row, kTextAttribute, TextRow(page.nextLine++));
  });
}
BENCHMARK(BM_PageDown)->Arg(80)->Arg(132);

// The page shifted one column sideways and back, as Right and Left do:
// every text row's text moves by one column. Argument: the terminal's
// columns.
void BM_ShiftSideways(benchmark::State& state) {
  Page page(static_cast<unsigned>(state.range(0)));
  unsigned shift = 0;
  MeasureFrames(state, page, [&page, &shift] {
    shift = 1 - shift;
    for (unsigned row = 2; row < kRows; ++row)
      PutRow(page.console, row, kTextAttribute, TextRow(row).substr(shift));
  });
}
BENCHMARK(BM_ShiftSideways)->Arg(80)->Arg(132);

}  // namespace

BENCHMARK_MAIN();
