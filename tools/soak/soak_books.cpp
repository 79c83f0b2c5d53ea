// Sources are made from a small word list with emphasis codes, tabs and code
// page 437 glyphs, so that lines expand, wrap sideways and compress as real
// text does; the long book has every fifth line filled, which keeps its
// 16,800 lines within the text block.
#include "tools/soak/soak_books.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace {

constexpr int kMostLines = 16800;

// Source divides by these numbers: everyNthLineFilled must be at least 1, and sections must be 0
// (no section lines at all) or no more than lines, or linesPerSection becomes 0.
struct BookShape {
  const char* name;
  int lines;
  int sections;
  int everyNthLineFilled;
  const char* settings;  // directives before the text
  const char* printer;   // "file", "unread-fifo", "missing", "stalled-fifo", or "" for the default
};

constexpr BookShape kShapes[] = {
    {"two-sections", 400, 2, 1, "@title Two Sections\n@output both\n@scheme 3\n", "file"},
    {"twelve-sections", 900, 12, 1,
     "@title Twelve\n@margin 10\n@menu-style 2\n@output file\n@compressed no\n", "file"},
    {"full-menu", 1200, 56, 1,
     "@title Fifty-six Sections\n@menu-style 3\n@heading ONE\n@heading TWO\n@heading THREE\n"
     "@info a\n@info b\n@info c\n@info d\n@info e\n@info f\n@info g\n@info h\n@info i\n@info j\n"
     "@output both\n",
     "unread-fifo"},
    {"longest", kMostLines, 40, 5, "@title The Longest Book\n@output both\n@scheme 18\n", "file"},
    {"no-sections", 300, 0, 1, "@title Plain\n@output print\n@margin 79\n", "missing"},
    {"one-section", 120, 1, 2, "@title One\n@output none\n", ""},
};

// Kept apart from kShapes so that MakeSoakBooks can mark these books, which the soak leaves out
// unless they are asked for.
constexpr BookShape kStalledShapes[] = {
    {"stalled-printer", 1500, 20, 1, "@title Stalled\n@output print\n", "stalled-fifo"},
    {"longest-stalled", kMostLines, 30, 5, "@title Long and Stalled\n@output both\n",
     "stalled-fifo"},
};

const char* const kWords[] = {"the",  "reader", "binds",       "{b}bold{/b}", "{i}italic{/i}",
                              "and",  "text",   "{u}line{/u}", "\t",          "page",
                              "Café", "═══",    "π",           "search",      "find",
                              "menu", "print",  "{~}",         "section",     "{x01}"};

// Words are drawn with equal chance and joined by one space; a count of 0 gives an empty line.
std::string Line(std::mt19937& random, int words) {
  std::string line;
  std::uniform_int_distribution<size_t> pick(0, std::size(kWords) - 1);
  for (int w = 0; w < words; ++w) {
    if (w) line += ' ';
    line += kWords[pick(random)];
  }
  return line;
}

std::string Source(const BookShape& shape) {
  // Seeded from the shape alone, so each run writes the same text and a replayed session meets the
  // same book. For two-sections the seed is 400 * 131 + 2 = 52402.
  std::mt19937 random(static_cast<unsigned>(shape.lines * 131 + shape.sections));
  std::ostringstream out;
  out << shape.settings;
  int linesPerSection = shape.sections ? shape.lines / shape.sections : 0;
  for (int n = 0; n < shape.lines; ++n) {
    if (shape.sections && n % linesPerSection == 0 && n / linesPerSection < shape.sections)
      out << "@section Part " << n / linesPerSection + 1 << " " << Line(random, 2) << "\n";
    if (n % shape.everyNthLineFilled == 0) {
      int words =
          std::uniform_int_distribution<int>(1, shape.everyNthLineFilled > 1 ? 4 : 10)(random);
      // Now and then a line longer than the screen, for the sideways keys.
      if (shape.everyNthLineFilled == 1 && n % 37 == 0) words = 30;
      out << Line(random, words);
    }
    // Written for unfilled lines too, which come out empty; the text thus has shape.lines lines
    // besides its section titles.
    out << "\n";
  }
  return out.str();
}

// A kind not named here falls through to a path that nothing in this code creates. Bind does not
// call this for an empty kind.
std::string PrinterPath(const SoakBookPlaces& places, const std::string& kind) {
  if (kind == "file") return PrinterFilePath(places);
  if (kind == "stalled-fifo") return StalledPrinterPath(places);
  if (kind == "unread-fifo") return places.folder + "/printer/nobody-reads.fifo";
  return places.folder + "/printer/missing";
}

bool Bind(const SoakBookPlaces& places, const BookShape& shape, SoakBook& book,
          std::string& error) {
  std::string source = places.folder + "/sources/" + shape.name + ".txt";
  // The temporary stream is closed at the end of this statement, so the whole text is in the file
  // before the binder starts.
  std::ofstream(source) << Source(shape);
  book = {shape.name, places.folder + "/readers/" + shape.name};
  std::string command = places.buildDir + "/bin/binder '" + source + "' -o '" + book.path + "'";
  if (*shape.printer) command += " --printer '" + PrinterPath(places, shape.printer) + "'";
  command += " > '" + source + ".log' 2>&1";
  // Any status but 0 counts as a refusal, including a binder that could not be run.
  if (std::system(command.c_str()) != 0) {
    error = "the binder refused " + source + " (see " + source + ".log)";
    return false;
  }
  return true;
}

}  // namespace

std::string StalledPrinterPath(const SoakBookPlaces& places) {
  return places.folder + "/printer/stalled.fifo";
}

std::string PrinterFilePath(const SoakBookPlaces& places) {
  return places.folder + "/printer/printed.out";
}

bool MakeSoakBooks(const SoakBookPlaces& places, std::vector<SoakBook>& books, std::string& error) {
  // The parent comes first, as mkdir makes one level only. Results are ignored because the folders
  // are there already on a second run; places.folder's own parent must exist.
  for (const char* sub : {"", "/sources", "/readers", "/printer"})
    mkdir((places.folder + sub).c_str(), 0755);
  std::ofstream(PrinterFilePath(places));  // printers are opened, never created
  // A FIFO left by an earlier run is used again, hence EEXIST is no failure.
  for (const std::string& fifo :
       {StalledPrinterPath(places), places.folder + "/printer/nobody-reads.fifo"})
    if (mkfifo(fifo.c_str(), 0644) != 0 && errno != EEXIST) {
      error = "cannot make the FIFO " + fifo;
      return false;
    }
  // The guide comes ready bound from the build folder. The assignment also drops whatever the
  // caller had in books.
  books = {{"guide", places.buildDir + "/guide"}};
  for (const BookShape& shape : kShapes) {
    books.emplace_back();
    if (!Bind(places, shape, books.back(), error)) return false;
  }
  for (const BookShape& shape : kStalledShapes) {
    books.emplace_back();
    if (!Bind(places, shape, books.back(), error)) return false;
    // Set after Bind, which assigns the whole SoakBook and would put the flag back to false.
    books.back().stalledPrinter = true;
  }
  return true;
}
