// The binder's time on the largest Markdown book that one reader holds:
// Genesis from the corpus, a first-level heading for the book, a heading
// per chapter and a paragraph per verse with its number in bold, as many
// chapters as fit. Timed: reading the Markdown (parse, fill, convert) and
// laying out the image, the work of `binder book.md --image book.img` less
// its file input and output.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/full_image.h"
#include "binder/image_writer.h"
#include "binder/markdown_reader.h"

namespace {

std::string corpusDir;

// One string per chapter, in Markdown.
std::vector<std::string> GenesisChapters(const std::string& folder) {
  std::ifstream in(folder + "/kjv_Genesis.txt");
  std::vector<std::string> chapters;
  std::string line, chapter = "0";
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t colon = line.find(':');
    bool verse = line.rfind("Ge", 0) == 0 && colon != std::string::npos && colon < 6;
    if (verse) {
      std::string number = line.substr(2, colon - 2);
      size_t space = line.find(' ');
      if (number != chapter) {
        chapter = number;
        chapters.push_back("## Chapter " + number + "\n");
      }
      chapters.back() += "\n**" + line.substr(2, space - 2) + "** " + line.substr(space + 1) + "\n";
    } else if (!chapters.empty() && !line.empty()) {
      chapters.back() += line + "\n";
    }
  }
  return chapters;
}

bool Fits(const std::string& markdown) {
  Diagnostics diagnostics;
  BoundSource book = ReadMarkdown(markdown, diagnostics);
  auto image = std::make_unique<ManuscriptImage>();
  BindStatistics statistics;
  return WriteImage(book, *image, statistics, diagnostics) && !diagnostics.HasErrors();
}

// The book with as many whole chapters as fit.
const std::string& LargestBook() {
  static const std::string book = [] {
    std::vector<std::string> chapters = GenesisChapters(corpusDir);
    std::string fits = "# Genesis\n\n";
    for (const std::string& chapter : chapters) {
      std::string longer = fits + chapter + "\n";
      if (!Fits(longer)) break;
      fits = longer;
    }
    return fits;
  }();
  return book;
}

void BindLargestMarkdownBook(benchmark::State& state) {
  const std::string& markdown = LargestBook();
  auto image = std::make_unique<ManuscriptImage>();
  size_t lines = 0;
  for (auto _ : state) {
    Diagnostics diagnostics;
    BoundSource book = ReadMarkdown(markdown, diagnostics);
    BindStatistics statistics;
    benchmark::DoNotOptimize(WriteImage(book, *image, statistics, diagnostics));
    lines = book.lines.size();
  }
  state.counters["source_bytes"] = static_cast<double>(markdown.size());
  state.counters["book_lines"] = static_cast<double>(lines);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(markdown.size()));
}
BENCHMARK(BindLargestMarkdownBook)->Unit(benchmark::kMillisecond);

}  // namespace

// An argument left over after the benchmark flags names the corpus folder;
// --write-source=FILE also writes the book there (to time the program).
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::string writeTo;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--write-source=", 0) == 0) {
      writeTo = arg.substr(15);
    } else {
      corpusDir = arg;
    }
  }
  if (corpusDir.empty()) corpusDir = CorpusFolder();
  if (LargestBook().size() < 100) {
    std::cerr << "no corpus text found in " << corpusDir << "\n";
    return 1;
  }
  if (!writeTo.empty()) std::ofstream(writeTo, std::ios::binary) << LargestBook();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
