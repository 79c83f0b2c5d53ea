// Fuzz target: the whole reader, headless, driven by any key sequence. The
// first bytes of an input choose the manuscript, the screen, the command line
// and how the printer behaves; the rest are keys. Files the reader writes go
// to a scratch folder and printing to a captured printer. The reader runs on
// a checking edge around the scripted one: whenever it waits for a key, the
// view and the grid must be sound; when it waits in the main loop, the page
// has the terminal's last height, no pop-up window is left open and the
// cursor is hidden.
//
// Input: [manuscript] [screen] [command line] [printer] keys...
// A key byte 0 is followed by a scan code (an extended key, as the PC
// keyboard delivers it); 0 0 is a keyboard break, 0 255 the end of input,
// 0 254 h a new terminal height of 10 + h % 246 rows (10 to 255, the heights
// the terminal edge hands up); any other scan code is that extended key. The
// byte "/" is never typed, so a file name can only name
// a file in the scratch folder.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "binder/bind_statistics.h"
#include "binder/diagnostics.h"
#include "binder/image_writer.h"
#include "binder/source_parser.h"
#include "console/screen_size.h"
#include "manuscript/manuscript_image.h"
#include "output/printer_stream.h"
#include "tests/support/captured_printer.h"
#include "tests/support/checking_edge.h"
#include "tests/support/headless_reader.h"
#include "tests/support/scripted_edge.h"

namespace {

constexpr size_t kSettingsBytes = 4;

// The scan-code bytes after a 0 that stand for no key.
constexpr uint8_t kBreakByte = 0;
constexpr uint8_t kEndOfInputByte = 255;
constexpr uint8_t kResizeByte = 254;
// Every height the grid can take.
constexpr unsigned kHeights = kMostScreenRows - kLeastScreenRows + 1;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "reader keys fuzzer: %s\n", what);
  std::abort();
}

// ---- The manuscripts, bound from source text once ----

std::string Lines(unsigned count, const char* text) {
  std::string lines;
  for (unsigned n = 1; n <= count; ++n) lines += std::to_string(n) + " " + text + "\n";
  return lines;
}

std::string Sections(unsigned count, unsigned linesEach, const char* text) {
  std::string source;
  for (unsigned k = 1; k <= count; ++k) {
    source += "@section Section number " + std::to_string(k) + "\n";
    source += Lines(linesEach, text);
  }
  return source;
}

// Two menu titles, an information box, both output commands.
std::string TwoTitles() {
  return "@title Two sections\n@margin 2\n@heading A BOOK OF TWO PARTS\n"
         "@info The information box\n@info\n@info Press any key.\n@output both\n" +
         Sections(2, 30, "The {b}first{/b} words of the text, and the rest of it.");
}

// Seventeen titles, no info lines, no output; long lines, tabs and emphasis.
std::string SeventeenTitles() {
  return "@title Seventeen\n@margin 10\n@scheme 18\n@menu-style 2\n@output none\n" +
         Sections(17, 4,
                  "\tA {i}long{/i} line that runs on past the right edge of the screen, "
                  "with a tab\tand {u}underlined words that never end");
}

// The most menu titles there can be, in the third menu style, not compressed.
std::string FiftySixTitles() {
  return "@title Fifty-six\n@menu-style 3\n@compressed no\n@output both\n" +
         Sections(56, 2, "Part of a section; ~{~}hidden and \xC3\xA9 accented.");
}

// Fewer lines than a screen, some in front of the one section.
std::string ShortText() {
  return "@title Short\n@margin 79\n@output both\n@info\n" + Lines(3, "before the section") +
         "@section The only section\n" + Lines(4, "in the section");
}

std::unique_ptr<ManuscriptImage> BindSourceText(const std::string& text) {
  Diagnostics diagnostics;
  BoundSource source = ParseSource(text, diagnostics);
  auto image = std::make_unique<ManuscriptImage>();
  BindStatistics statistics;
  if (!WriteImage(source, *image, statistics, diagnostics) || diagnostics.HasErrors()) {
    Fail("a fixed manuscript does not bind");
  }
  return image;
}

std::vector<std::unique_ptr<ManuscriptImage>>& Manuscripts() {
  static std::vector<std::unique_ptr<ManuscriptImage>> images;
  return images;
}

// ---- The run's settings ----

// From the smallest screen the terminal edge accepts to the largest.
constexpr std::array<uint8_t, 9> kScreenRows = {25, 10, 11, 24, 26, 43, 50, 60, 255};

// The arguments after the program name.
const std::array<std::vector<std::string>, 8> kCommandLines = {{
    {},
    {"7"},
    {"$A"},
    {"+0"},
    {"0000007"},
    {"19"},  // refused: the reader ends during start-up
    {"x"},   // refused
    {"3", "4"},
}};

// ---- The scratch folder for files ----

std::string& ScratchFolder() {
  static std::string folder;
  return folder;
}

// The reader runs inside the scratch folder; the fuzzer itself keeps its own
// working folder, where its corpus and findings are.
int& HomeFolder() {
  static int fd = -1;
  return fd;
}

void EnterScratchFolder() {
  if (chdir(ScratchFolder().c_str()) != 0) Fail("the scratch folder is gone");
}

void LeaveScratchFolder() {
  if (fchdir(HomeFolder()) != 0) Fail("the working folder is gone");
}

void EmptyScratchFolder() {
  DIR* dir = opendir(".");
  if (!dir) Fail("the scratch folder cannot be read");
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  for (const std::string& name : names) unlink(name.c_str());
}

void RemoveScratchFolder() {
  if (chdir(ScratchFolder().c_str()) != 0) return;
  EmptyScratchFolder();
  LeaveScratchFolder();
  rmdir(ScratchFolder().c_str());
}

// ---- The run ----

void FailAtKeyRead(const std::string& what) {
  Fail(what.c_str());
}

// Queues the keys and events the input's bytes stand for, then the end of
// input: the terminal goes away after the last key.
void QueueKeys(const uint8_t* data, size_t size, ScriptedEdge& edge) {
  for (size_t at = kSettingsBytes; at < size; ++at) {
    const uint8_t b = data[at];
    if (b == '/') continue;
    if (b != 0) {
      edge.Key(b);
    } else if (++at < size) {
      switch (data[at]) {
        case kBreakByte:
          edge.Break();
          break;
        case kEndOfInputByte:
          edge.EndOfInput();
          break;
        case kResizeByte:
          if (++at < size)
            edge.Resize(static_cast<uint8_t>(kLeastScreenRows + data[at] % kHeights));
          break;
        default:
          edge.Key(data[at], true);
      }
    }
  }
  edge.EndOfInput();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (const std::string& text : {TwoTitles(), SeventeenTitles(), FiftySixTitles(), ShortText()}) {
    Manuscripts().push_back(BindSourceText(text));
  }
  char folder[] = "/tmp/reader-keys-fuzz-XXXXXX";
  if (!mkdtemp(folder)) Fail("no scratch folder");
  ScratchFolder() = folder;
  HomeFolder() = open(".", O_RDONLY | O_DIRECTORY);
  if (HomeFolder() < 0) Fail("the working folder cannot be opened");
  std::atexit(RemoveScratchFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kSettingsBytes) return 0;
  const ManuscriptImage& image = *Manuscripts()[data[0] % Manuscripts().size()];
  ReaderOptions options;
  options.rows = kScreenRows[(data[1] & 0x7F) % kScreenRows.size()];
  options.colourDisplay = (data[1] & 0x80) == 0;
  options.arguments = kCommandLines[data[2] % kCommandLines.size()];
  CapturedPrinter printer;
  printer.ready = (data[3] & 1) == 0;
  if (data[3] >> 1) printer.writesBeforeFailure = data[3] >> 1;

  ScriptedEdge keys;
  QueueKeys(data, size, keys);
  CheckingEdge edge(keys, options.rows, FailAtKeyRead);

  BindImage(image);
  UsePrinterDevice(&printer);
  EnterScratchFolder();
  const SessionResult result = RunBoundReader(edge, options);
  EmptyScratchFolder();
  LeaveScratchFolder();
  UsePrinterDevice(nullptr);
  if (!result.ended) Fail("the reader read past the end of input");
  if (result.status != 0 && result.status != 1 && result.status != 255) {
    Fail("the reader ended with a strange status");
  }
  return 0;
}
