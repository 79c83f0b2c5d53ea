// A reader bound with the book's own fragment table shows, searches, sends
// and prints every line as a reader bound with the built-in table: each book
// of the corpus (as much of it as one reader holds with the built-in table)
// and the guide are bound both ways, and the whole headless reader is driven
// through the same keys in each, paging through every line unshifted and
// shifted, finding words and repeating the finds, sending the whole book to a
// file and printing it on both printer kinds. Every frame presented, the file
// and the printer bytes must be the same, with one difference the layout of
// a shifted row makes on purpose: a piece of the stored line that straddles
// the left edge is hidden whole, its visible columns blank, and where the
// pieces end depends on the table. Only there, in columns 2 to 5 of a
// shifted text row, may one reader show a blank where the other shows the
// character; every character shown stands in the same column in both.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "binder/book_source.h"
#include "binder/image_writer.h"
#include "binder/source_options.h"
#include "binder/source_parser.h"
#include "console/key_codes.h"
#include "manuscript/manuscript_image.h"
#include "output/printer_stream.h"
#include "tests/support/captured_printer.h"
#include "tests/support/corpus/bindable_text.h"
#include "tests/support/headless_reader.h"
#include "tests/support/scripted_edge.h"
#include "viewer/display/viewer_state.h"

namespace {

namespace fs = std::filesystem;

fs::path SourceDir() {
  const char* dir = std::getenv("READER_SOURCE_DIR");
  return dir ? fs::path(dir) : fs::path(".");
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return in ? text.str() : "<missing>";
}

// One source bound one way.
struct Binding {
  BoundSource source;
  std::unique_ptr<ManuscriptImage> image = std::make_unique<ManuscriptImage>();
  BookTable table;
  bool written = false;
  std::string messages;
};

std::unique_ptr<Binding> Bind(const std::string& text, SourceKind kind, TableRequest request) {
  auto binding = std::make_unique<Binding>();
  Diagnostics diagnostics;
  binding->source = ReadBookSource(text, kind, SourceOptions{}, diagnostics);
  BindStatistics statistics;
  binding->written = WriteBookImage(binding->source, request, *binding->image, binding->table,
                                    statistics, diagnostics) &&
                     !diagnostics.HasErrors();
  for (const Diagnostic& d : diagnostics.items) {
    if (d.severity == Severity::kError) binding->messages += FormatDiagnostic("book", d) + "\n";
  }
  return binding;
}

// The text as a source the binder takes; books that bind as they are (but
// for a whole text too long) come back unchanged.
std::string Bindable(const std::string& text) {
  Diagnostics diagnostics;
  (void)ParseSource(text, diagnostics);
  const bool onlyTooLong = std::all_of(
      diagnostics.items.begin(), diagnostics.items.end(),
      [](const Diagnostic& d) { return d.severity != Severity::kError || d.wholeText; });
  return onlyTooLong ? text : BindableText(text);
}

// The source lines before the first one that does not fit with the built-in
// table: a reader of either kind then holds the same lines.
std::string FittingPart(const std::string& text) {
  Diagnostics diagnostics;
  const BoundSource source = ParseSource(text, diagnostics);
  auto image = std::make_unique<ManuscriptImage>();
  BindStatistics statistics;
  if (WriteImage(source, *image, statistics, diagnostics)) return text;
  unsigned firstOver = 0;
  for (const Diagnostic& d : diagnostics.items) {
    if (d.message.find("text too long") != std::string::npos) firstOver = d.place.line;
  }
  if (firstOver == 0) return text;  // some other fault; the binding will show it
  size_t end = 0;
  for (unsigned line = 1; line < firstOver; ++line) end = text.find('\n', end) + 1;
  return text.substr(0, end);
}

struct Frame {
  std::vector<uint8_t> cells;
  uint8_t shift = 0;  // the view's horizontal shift when it was presented
};

// Every grid presented, in order.
class FrameRecorder : public ScriptedEdge {
 public:
  void Present(Console& console) override {
    ScriptedEdge::Present(console);
    frames.push_back({console.cells, View().shift});
  }
  std::vector<Frame> frames;
};

struct Key {
  uint8_t code;
  bool extended = false;
};

// The longest word of letters in a line, in lower case: the finds type it
// so, the reader folds case on both sides.
std::string LongestWord(const std::vector<uint8_t>& line) {
  std::string best, word;
  for (size_t k = 0; k <= line.size(); ++k) {
    const bool letter = k < line.size() && std::isalpha(line[k]);
    if (letter) word += static_cast<char>(std::tolower(line[k]));
    if (!letter) {
      if (word.size() > best.size()) best = word;
      word.clear();
    }
  }
  return best.substr(0, 37);  // the width of the edit field
}

// The keys of the session: through the whole book a page at a time, back up
// shifted nine columns, four finds (three words of the book, one found
// nowhere) with five repeats each, the whole book to out.txt, and two print
// jobs, one per printer kind, without pauses.
std::vector<Key> SessionKeys(const BoundSource& source) {
  std::vector<Key> keys;
  if (source.sections.size() >= 2) keys.push_back({key::kEsc});  // from the menu
  const size_t pages = source.lines.size() / 23 + 2;
  for (size_t k = 0; k < pages; ++k) keys.push_back({key::kPgDn, true});
  for (int k = 0; k < 9; ++k) keys.push_back({key::kRight, true});
  for (size_t k = 0; k < pages; ++k) keys.push_back({key::kPgUp, true});
  for (int k = 0; k < 9; ++k) keys.push_back({key::kLeft, true});

  std::vector<std::string> words;
  for (size_t at :
       {source.lines.size() / 4, source.lines.size() / 2, source.lines.size() * 3 / 4}) {
    for (size_t n = at; n < source.lines.size(); ++n) {
      const std::string word = LongestWord(source.lines[n].bytes);
      if (word.size() >= 4) {
        words.push_back(word);
        break;
      }
    }
  }
  words.push_back("qzxqzx");
  for (const std::string& word : words) {
    keys.push_back({'F'});
    for (char c : word) keys.push_back({static_cast<uint8_t>(c)});
    keys.push_back({key::kEnter});
    keys.push_back({'G'});
    for (int k = 0; k < 5; ++k) keys.push_back({'R'});
  }

  keys.push_back({'T'});
  keys.push_back({'W'});
  for (char c : std::string("out.txt")) keys.push_back({static_cast<uint8_t>(c)});
  keys.push_back({key::kEnter});
  for (char kind : {'H', 'E'}) {
    // Printer kind, the whole book, the default page length, no pauses.
    for (uint8_t code :
         {uint8_t{'P'}, static_cast<uint8_t>(kind), uint8_t{'W'}, key::kEnter, uint8_t{'N'}}) {
      keys.push_back({code});
    }
  }
  keys.push_back({'Q'});
  return keys;
}

constexpr unsigned kNeverToATest = 1'000'000'000;

struct SessionOutcome {
  int status = -1;
  bool ended = false;
  std::vector<Frame> frames;
  std::string file;
  std::string printed;
};

// Runs the whole reader headless on the binding, in `folder`.
SessionOutcome RunBound(const Binding& binding, const std::vector<Key>& keys,
                        const fs::path& folder) {
  if (binding.table.own) {
    BindManuscript(*binding.image, binding.table.table);
  } else {
    BindImage(*binding.image);
  }
  FrameRecorder edge;
  // Each key comes when the reader reads one, never to a long command's
  // test for Esc: typed after the command has ended.
  for (const Key& key : keys) edge.KeyAfterPolls(key.code, key.extended, kNeverToATest);
  CapturedPrinter printer;
  UsePrinterDevice(&printer);
  fs::create_directories(folder);
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  SessionOutcome outcome;
  const SessionResult run = RunBoundReader(edge);
  outcome.status = run.status;
  outcome.ended = run.ended;
  fs::current_path(before);
  UsePrinterDevice(nullptr);
  outcome.frames = std::move(edge.frames);
  outcome.file = ReadFile(folder / "out.txt");
  outcome.printed = printer.bytes;
  return outcome;
}

constexpr size_t kRowBytes = 160;
constexpr size_t kLastStraddledColumn = 1 + kMaxFragmentLength - 1;

// Where two frames of the same moment may differ: nowhere unshifted; shifted,
// only in columns 2 to 5 of a text row, where one of them holds a blank of the
// same colours, hiding a character of a straddling piece that the other
// shows. Returns the rows that break this, as text, for the failure message.
std::string UnexpectedDifferences(const Frame& own, const Frame& builtIn, size_t& straddled) {
  std::string report;
  const size_t rows = own.cells.size() / kRowBytes;
  for (size_t row = 0; row < rows && own.cells.size() == builtIn.cells.size(); ++row) {
    std::string a, b;
    bool unexpected = false;
    for (size_t column = 1; column <= 80; ++column) {
      const size_t at = row * kRowBytes + (column - 1) * 2;
      const uint8_t ca = own.cells[at], cb = builtIn.cells[at];
      a += static_cast<char>(ca);
      b += static_cast<char>(cb);
      if (ca == cb && own.cells[at + 1] == builtIn.cells[at + 1]) continue;
      const bool textRow = row >= 1 && row + 1 < rows;
      const bool blankForCharacter =
          (ca == ' ') != (cb == ' ') && own.cells[at + 1] == builtIn.cells[at + 1];
      if (own.shift > 0 && textRow && column >= 2 && column <= kLastStraddledColumn &&
          blankForCharacter) {
        ++straddled;
      } else {
        unexpected = true;
      }
    }
    if (unexpected) {
      report +=
          "row " + std::to_string(row + 1) + "\n  own:      " + a + "\n  built-in: " + b + "\n";
    }
  }
  if (own.shift != builtIn.shift || own.cells.size() != builtIn.cells.size()) {
    report += "the views differ\n";
  }
  return report;
}

class OwnTableReader : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    folder_ = fs::temp_directory_path() / ("own-table-" + std::to_string(getpid()) + "-" + name);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_P(OwnTableReader, ShowsSearchesSendsAndPrintsEveryLineAsTheBuiltInTableDoes) {
  const fs::path path = SourceDir() / GetParam();
  const SourceKind kind = KindOfSource(path.string(), SourceOptions{});
  const std::string file = ReadFile(path);
  ASSERT_NE(file, "<missing>") << path;
  // The corpus books are plain text, read in the source format; the guide is
  // Markdown and fits as it is.
  const std::string text = kind == SourceKind::kNative ? FittingPart(Bindable(file)) : file;
  const std::unique_ptr<Binding> own = Bind(text, kind, TableRequest::kBook);
  const std::unique_ptr<Binding> builtIn = Bind(text, kind, TableRequest::kBuiltIn);
  ASSERT_TRUE(own->written && builtIn->written) << own->messages << builtIn->messages;
  // The comparison means something only if the tables differ.
  ASSERT_TRUE(own->table.own);
  ASSERT_FALSE(builtIn->table.own);
  ASSERT_FALSE(own->table.table == kFragmentTable);
  ASSERT_FALSE(own->image->bytes == builtIn->image->bytes);

  const std::vector<Key> keys = SessionKeys(own->source);
  const SessionOutcome a = RunBound(*own, keys, folder_ / "own");
  const SessionOutcome b = RunBound(*builtIn, keys, folder_ / "builtin");
  ASSERT_TRUE(a.ended && b.ended) << "the reader did not quit at the end of the keys";
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(b.status, 0);

  ASSERT_EQ(a.frames.size(), b.frames.size());
  ASSERT_GT(a.frames.size(), keys.size() / 2);
  size_t straddled = 0, shiftedFrames = 0;
  for (size_t k = 0; k < a.frames.size(); ++k) {
    const std::string unexpected = UnexpectedDifferences(a.frames[k], b.frames[k], straddled);
    ASSERT_EQ(unexpected, "") << "frame " << k << " of " << a.frames.size() << " differs";
    if (a.frames[k].shift > 0) ++shiftedFrames;
  }
  // Every line was on the screen shifted, in both, and some straddled the edge.
  EXPECT_GE(shiftedFrames, own->source.lines.size() / 23);
  RecordProperty("straddled_cells", static_cast<int>(straddled));

  // The file holds the book: its opening and one line per manuscript line.
  size_t lineEnds = 0;
  for (size_t at = 0; (at = b.file.find("\r\n", at)) != std::string::npos; at += 2) ++lineEnds;
  EXPECT_EQ(lineEnds, own->source.lines.size() + 2);
  EXPECT_TRUE(a.file == b.file) << "the files differ";

  // Both jobs were printed: the HP page-length command opens the first.
  EXPECT_EQ(b.printed.rfind("\x1b&l", 0), 0u);
  EXPECT_GT(b.printed.size(), b.file.size());
  EXPECT_TRUE(a.printed == b.printed) << "the printer bytes differ";
}

INSTANTIATE_TEST_SUITE_P(Corpus, OwnTableReader,
                         testing::Values("manuscripts/guide.md", "corpus/kjv_Jonah.txt",
                                         "corpus/kjv_Ruth.txt", "corpus/kjv_Esther.txt",
                                         "corpus/kjv_Exodus.txt", "corpus/kjv_Genesis.txt",
                                         "corpus/kjv_Psalms.txt", "corpus/jargon.txt"),
                         [](const auto& param_info) {
                           std::string name = fs::path(param_info.param).stem().string();
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
