// The reader beside less: both programs on the same text in a pseudo-terminal
// 25 rows high and 80 columns wide (or --columns N), the same keys typed into each, the runs
// alternating between the two, and one table of medians printed.
//
//   reader_compare --reader build/guide --text guide.txt --label "The guide"
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/compare/comparison_table.h"
#include "bench/compare/search_words.h"
#include "bench/compare/session_script.h"

namespace {

// Runs two programs through the same scripted session and prints their figures side by side. The
// command line fills one Options, which the later steps complete: search words it leaves out are
// picked from the text, and then a temporary home folder is created. Both must be in place before
// the first session, since each run gets the same text and settings. Figures gather in one list
// per program and are printed only after the last run; a failure on the way is thrown to main,
// which removes the folder.
struct Options {
  ComparedText text;
  ScriptSettings settings;
  std::string label = "text";
  int runs = 11;
};

const char kUsage[] =
    "usage: reader_compare --reader BOUND_READER --text PLAIN_TEXT [--label NAME]\n"
    "         [--runs N] [--menu] [--start-only] [--less PATH] [--hit WORD] [--miss WORD]\n"
    "         [--quiet-ms N] [--columns N]\n"
    "  --menu         the reader opens on its section menu; Esc takes it to the page\n"
    "  --start-only   only start each program and quit (the other rows stay 0)\n";

// Returns false when a path is missing or a number is out of range, which main answers with the
// usage text and exit code 2. An unknown option or a missing value throws instead and ends in exit
// code 1.
bool ParseOptions(int argc, char** argv, Options& options) {
  options.text.lessPath = "/usr/bin/less";
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Advances the loop's own index, so the value is not read again as an option: with "--runs 5"
    // at positions 1 and 2 it returns "5" and the loop goes on at 3.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--reader")
      options.text.readerPath = value();
    else if (arg == "--text")
      options.text.textPath = value();
    else if (arg == "--label")
      options.label = value();
    else if (arg == "--runs")
      options.runs = std::stoi(value());
    else if (arg == "--less")
      options.text.lessPath = value();
    else if (arg == "--hit")
      options.text.hitWord = value();
    else if (arg == "--miss")
      options.text.missWord = value();
    else if (arg == "--quiet-ms")
      options.settings.quietMs = std::stoi(value());
    else if (arg == "--columns")
      options.settings.columns = std::stoi(value());
    else if (arg == "--menu")
      options.text.readerOpensOnMenu = true;
    else if (arg == "--start-only")
      options.settings.startOnly = true;
    else
      throw std::invalid_argument("unknown option " + arg);
  }
  return !options.text.readerPath.empty() && !options.text.textPath.empty() && options.runs > 0 &&
         options.settings.columns >= 80;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A word given on the command line wins. The text is read even when both are given, so an
// unreadable file fails before any session starts. The hit word may still be empty afterwards.
void PickSearchWords(ComparedText& text) {
  std::string contents = FileText(text.textPath);
  if (text.hitWord.empty()) text.hitWord = WordFirstFoundNearTheEnd(contents);
  if (text.missWord.empty()) text.missWord = WordFoundNowhere(contents);
}

// An empty home folder, so that neither program reads a user's settings.
std::string EmptyHome() {
  // mkdtemp writes the chosen name over the X's in place, so the string must be modifiable and
  // holds the real folder name afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "reader-compare-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  return pattern;
}

}  // namespace

int main(int argc, char** argv) {
  // Declared outside the try so that the handler can still find the home folder to remove.
  Options options;
  try {
    if (!ParseOptions(argc, argv, options)) {
      std::cerr << kUsage;
      return 2;
    }
    PickSearchWords(options.text);
    options.settings.home = EmptyHome();
    std::vector<RunFigures> reader, less;
    for (int run = 0; run < options.runs; ++run) {
      // Alternate which program goes first, so neither always finds the caches warm.
      bool readerFirst = run % 2 == 0;
      for (int turn = 0; turn < 2; ++turn) {
        // In run 0 turn 0 is the reader and turn 1 less; in run 1 readerFirst is false, so turn 0
        // is less and turn 1 the reader.
        bool isReader = (turn == 0) == readerFirst;
        Viewer viewer = isReader ? Viewer::kReader : Viewer::kLess;
        (isReader ? reader : less).push_back(RunScript(viewer, options.text, options.settings));
      }
      // Progress goes to stderr, rewriting one line, so stdout carries only the results.
      std::cerr << "\r" << options.label << ": run " << run + 1 << " of " << options.runs
                << std::flush;
    }
    std::cerr << "\n";
    std::filesystem::remove_all(options.settings.home);
    const bool hitSearched = !options.text.hitWord.empty();
    if (hitSearched)
      std::cout << "Searches: \"" << options.text.hitWord << "\" (first found near the end), \""
                << options.text.missWord << "\" (found nowhere).\n\n";
    else
      std::cout << "Search: \"" << options.text.missWord
                << "\" (found nowhere); every word of this text is found early, so there is no "
                   "search for one first found near the end.\n\n";
    PrintComparison(std::cout, options.label, reader, less, options.settings.startOnly,
                    hitSearched);
  } catch (const std::exception& failure) {
    std::cerr << "\nreader_compare: " << failure.what() << "\n";
    // The name is still empty if the failure came before the folder was made.
    if (!options.settings.home.empty()) std::filesystem::remove_all(options.settings.home);
    return 1;
  }
  return 0;
}
