// Fuzz target: any bytes as an author's source file, read once in the native
// format and once as Markdown. The binder either lays out an image that the
// reader's start-up check accepts, or reports errors, each at a line and
// column that lie inside the source (the column just past a line's end
// included). A small source is also bound as a reader carries it, with a
// table trained for it: the reader must accept that table, and every stored
// line must read back as its source line. No message holds a control or
// direction character a terminal would act on. Anything else stops the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "binder/bind_statistics.h"
#include "binder/cp437_conversion.h"
#include "binder/diagnostics.h"
#include "binder/image_writer.h"
#include "binder/line_storage.h"
#include "binder/markdown_reader.h"
#include "binder/paragraph_fill.h"
#include "binder/source_parser.h"
#include "common/counted_string.h"
#include "common/terminal_quoting.h"
#include "manuscript/image_validation.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "binder source fuzzer: %s: %s\n", what, detail.c_str());
  std::abort();
}

// The length in bytes of every line of the source, split the way the binder
// splits it (native: at LF, a CR before the LF not counted; Markdown: at LF,
// CR LF or a lone CR; a leading byte-order mark is not counted). A column
// counts characters, never more than the bytes.
std::vector<size_t> SourceLineLengths(std::string_view text, bool markdown) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<size_t> lengths;
  while (!text.empty()) {
    size_t end = text.find_first_of(markdown ? "\r\n" : "\n");
    std::string_view line = text.substr(0, end);
    size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (markdown && end != std::string_view::npos && text[end] == '\r' && next < text.size() &&
        text[next] == '\n') {
      ++next;
    }
    if (!markdown && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lengths.push_back(line.size());
    text = text.substr(next);
  }
  return lengths;
}

void CheckPlace(const Diagnostic& d, const std::vector<size_t>& lengths) {
  const std::string where = FormatDiagnostic("source", d);
  // An empty source has its one complaint at line 1, column 1.
  if (lengths.empty()) {
    if (d.place.line != 1 || d.place.column != 1) Fail("place in an empty source", where);
    return;
  }
  if (d.place.line < 1 || d.place.line > lengths.size()) Fail("line outside the source", where);
  if (d.place.column < 1 || d.place.column > lengths[d.place.line - 1] + 1) {
    Fail("column outside its line", where);
  }
}

// The formatted messages are UTF-8 lines with no character a terminal would
// act on, whatever bytes the source echoed into them.
void CheckNoTerminalControl(const std::string& messages) {
  for (size_t at = 0; at < messages.size();) {
    DecodedCharacter decoded = DecodeUtf8(messages, at);
    if (!decoded.valid) Fail("a message is not UTF-8", messages.substr(0, at));
    if (decoded.value != U'\n' && IsTerminalControl(decoded.value)) {
      Fail("a message holds a terminal control", CharacterName(decoded.value));
    }
    at += decoded.length;
  }
}

// Training costs about a millisecond a kilobyte; larger sources would slow
// the fuzzer down more than they add.
constexpr size_t kLargestTrainedSource = 1024;

void CheckBoundWithItsTable(const BoundSource& source) {
  auto image = std::make_unique<ManuscriptImage>();
  BookTable table;
  BindStatistics statistics;
  Diagnostics diagnostics;
  if (!WriteBookImage(source, TableRequest::kBook, *image, table, statistics, diagnostics)) return;
  std::string problem = ValidateImage(*image);
  if (problem.empty()) problem = ValidateFragmentTable(table.table);
  if (!problem.empty()) Fail("the reader would refuse the image with its table", problem);
  if (table.own && table.trainedTally.storedBytes >= table.builtIn.storedBytes) {
    Fail("the trained table was kept", "it stores no fewer bytes than the built-in one");
  }
  const ManuscriptHeader header = HeaderOf(*image);
  const uint8_t* block = TextBlockOf(*image);
  for (unsigned n = 1; n <= header.lineCount(); ++n) {
    const uint8_t* start = block + header.lineOffset(n);
    const uint8_t* end = start;
    while (*end != 13) ++end;
    if (RecoverLine({start, end}, source.compressed, table.table) != source.lines[n - 1].bytes) {
      Fail("a line stored with the trained table", "does not read back as its source line");
    }
  }
}

void CheckBind(std::string_view text, bool markdown) {
  Diagnostics diagnostics;
  // Native sources are wrapped or not by the input's length, so both ways
  // are explored.
  SourceOptions options;
  options.wrap = text.size() % 2 == 1;
  BoundSource source =
      markdown ? ReadMarkdown(text, diagnostics, options) : ParseSource(text, diagnostics, options);
  auto image = std::make_unique<ManuscriptImage>();
  BindStatistics statistics;
  const bool written = WriteImage(source, *image, statistics, diagnostics);

  const std::vector<size_t> lengths = SourceLineLengths(text, markdown);
  for (const Diagnostic& d : diagnostics.items) CheckPlace(d, lengths);
  // Formatting every message must not trip over any of them either, and
  // nothing the source holds may reach the terminal as a control.
  CheckNoTerminalControl(FormatDiagnostics("source", diagnostics));

  if (!written && !diagnostics.HasErrors()) {
    Fail("image refused", "the writer gave up without saying where");
  }
  if (written && !diagnostics.HasErrors()) {
    const std::string problem = ValidateImage(*image);
    if (!problem.empty()) Fail("the reader would refuse the image", problem);
    // A book is never written with a line the reader would cut.
    for (const SourceTextLine& line : source.lines) {
      if (ExpandedLength(line.bytes) > kCountedStringCapacity)
        Fail("a line past the cut", std::to_string(line.sourceLine));
    }
    if (text.size() <= kLargestTrainedSource) CheckBoundWithItsTable(source);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckBind(text, false);
  CheckBind(text, true);
  return 0;
}
