// A global search that finds nothing, as the user meets it, on the guide and
// on the largest manuscript a reader holds (16,800 lines filling the text
// block), side by side with `less -I` searching the very text the reader
// writes to a pipe. The goal: the reader in at most half the time of less.
//
//   ScanFindingNothing: the scan alone, in this process on a scripted edge
//     whose clock is the real one (keyboard tests and frames counted).
//   KeyToAnswer: each program on an 80 x 25 pseudo-terminal, timed from the
//     key that starts the search to the last byte of its answer (the reader's
//     failure message, less's "Pattern not found"), the runs alternating;
//     medians, and their ratio.
//   SystemCallsPerSearch: the reader under strace -f -c, a session with one
//     such search less the same session without it (the prompt keys count).
//
//   build/bench/search_benchmark [--runs=N] [Google Benchmark flags]
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/compare/comparison_table.h"
#include "bench/compare/search_words.h"
#include "bench/compare/session_script.h"
#include "bench/support/maximal_manuscript.h"
#include "console/console_reset.h"
#include "console/console_state.h"
#include "console/keyboard.h"
#include "console/windows.h"
#include "harness/program_emulator.h"
#include "manuscript/manuscript_image.h"
#include "search/text_search.h"
#include "tests/support/scripted_edge.h"
#include "viewer/display/line_range.h"
#include "viewer/display/viewer_state.h"
#include "viewer/startup.h"

namespace fs = std::filesystem;

namespace {

int runs = 11;  // of each program on the terminal, per text

// ------------------------------------------------------------ the texts

struct Text {
  std::string name;
  std::string reader;     // the bound reader
  std::string image;      // its bare manuscript image
  std::string plainText;  // what the reader writes to a pipe, in UTF-8, for less
  bool opensOnMenu = false;
  std::string missWord;  // found nowhere in it
  std::string check;     // what binder --check says of its source
};

// Runs the program with standard input from /dev/null and returns what it
// wrote to standard output; throws when it fails.
std::string OutputOf(const std::vector<std::string>& arguments) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("no pipe");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    if (std::freopen("/dev/null", "r", stdin) == nullptr) _exit(126);
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipeFds[1]);
  std::string output;
  char buffer[65536];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    output.append(buffer, static_cast<size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(arguments[0] + " failed on " + arguments.back());
  return output;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Binds the source into a reader and an image in `folder`, and makes the
// plain text of the reader.
Text MakeText(const std::string& name, const fs::path& source, const fs::path& folder,
              bool opensOnMenu) {
  Text text;
  text.name = name;
  text.reader = (folder / name).string();
  text.image = (folder / (name + ".image")).string();
  OutputOf({BENCH_BINDER, source.string(), "-o", text.reader, "--reader", BENCH_BARE_READER});
  OutputOf({BENCH_BINDER, source.string(), "--image", text.image});
  text.check = OutputOf({BENCH_BINDER, "--check", source.string()});
  // What the reader writes to a pipe in a UTF-8 locale is the text less gets.
  const std::string plain = OutputOf({"/usr/bin/env", "LC_ALL=C.UTF-8", text.reader});
  text.plainText = (folder / (name + ".txt")).string();
  WriteFile(text.plainText, plain);
  text.opensOnMenu = opensOnMenu;
  text.missWord = WordFoundNowhere(plain);
  return text;
}

fs::path workFolder;
std::vector<Text> texts;

void MakeTexts() {
  std::string pattern = (fs::temp_directory_path() / "search-benchmark-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  workFolder = pattern;
  fs::create_directory(workFolder / "home");
  texts.push_back(MakeText("guide", BENCH_GUIDE_SOURCE, workFolder, true));
  // The largest manuscript, made of the guide's words.
  const fs::path maximal = workFolder / "maximal.src";
  WriteFile(maximal, MaximalManuscriptSource(ReadFile(texts[0].plainText)));
  texts.push_back(MakeText("maximal", maximal, workFolder, false));
}

// ------------------------------------------------------------ the scan

// The scripted edge on the real clock, so that frames are presented as they
// would be on a terminal.
class SteadyEdge : public ScriptedEdge {
 public:
  uint64_t Milliseconds() override {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
  }
};

const char* const kCommandLine[] = {"reader", nullptr};

// The reader as start-up leaves it on the edge, with the text's image bound.
void StartOnImage(ConsoleEdge& edge, const Text& text) {
  const std::string bytes = ReadFile(text.image);
  ManuscriptImage image;
  if (bytes.size() != image.bytes.size()) throw std::runtime_error("not an image: " + text.image);
  std::copy(bytes.begin(), bytes.end(), image.bytes.begin());
  BindImage(image);
  ResetConsole(edge, 25, true);
  ResetReader(1, kCommandLine);
}

// A Repeat asks nothing and scans from the range's first line, as a global
// Find does once it has its answers.
void PrepareGlobalScan(const std::string& word) {
  ResetSearchState();
  TheSearch().searchText = Counted(word);
  TheSearch().pattern = UpperCaseString(TheSearch().searchText);
  TheSearch().repeating = true;
  TheViewer().range.first = 1;
  TheViewer().range.last = View().lineCount;
}

void BM_ScanFindingNothing(benchmark::State& state) {
  const Text& text = texts[static_cast<size_t>(state.range(0))];
  SteadyEdge edge;
  StartOnImage(edge, text);
  PrepareGlobalScan(text.missWord);
  for (auto _ : state) {
    FindText();
    benchmark::ClobberMemory();
  }
  const double scans = static_cast<double>(state.iterations());
  state.counters["lines"] = View().lineCount;
  state.counters["key_tests_per_scan"] = edge.polls / scans;
  // Less the one before the failure message's pause.
  state.counters["frames_per_scan"] = edge.presents / scans - 1;
  state.SetLabel(text.name);
}
BENCHMARK(BM_ScanFindingNothing)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// ------------------------------------------------------------ on a terminal

ComparedText Compared(const Text& text) {
  ComparedText compared;
  compared.readerPath = text.reader;
  compared.lessPath = ProgramOnPath("less");
  compared.textPath = text.plainText;
  compared.readerOpensOnMenu = text.opensOnMenu;
  compared.missWord = text.missWord;
  return compared;
}

ScriptSettings Settings(int searches) {
  ScriptSettings settings;
  settings.home = (workFolder / "home").string();
  settings.onlyMissedSearches = searches;
  return settings;
}

struct Ratio {
  double reader = 0, less = 0;
};
std::map<std::string, Ratio> keyToAnswer;
std::map<std::string, double> systemCalls;

void BM_KeyToAnswer(benchmark::State& state) {
  const Text& text = texts[static_cast<size_t>(state.range(0))];
  const ComparedText compared = Compared(text);
  if (compared.lessPath.empty()) {
    state.SkipWithError("less is not installed");
    return;
  }
  const ScriptSettings settings = Settings(1);
  std::vector<double> reader, less;
  for (auto _ : state) {
    for (int run = 0; run < runs; ++run) {
      // Alternate which program goes first, so neither always finds the caches warm.
      for (int turn = 0; turn < 2; ++turn) {
        const bool isReader = (turn == 0) == (run % 2 == 0);
        const RunFigures figures =
            RunScript(isReader ? Viewer::kReader : Viewer::kLess, compared, settings);
        (isReader ? reader : less).push_back(figures.searchMiss.milliseconds);
      }
    }
    state.SetIterationTime(Median(reader) / 1000);
  }
  Ratio& ratio = keyToAnswer[text.name];
  ratio = {Median(reader), Median(less)};
  state.counters["reader_ms"] = ratio.reader;
  state.counters["less_ms"] = ratio.less;
  state.counters["reader_per_less"] = ratio.less > 0 ? ratio.reader / ratio.less : 0;
  state.SetLabel(text.name + ", \"" + text.missWord + "\", median of " + std::to_string(runs));
}
BENCHMARK(BM_KeyToAnswer)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The calls of each kind that strace -c counted, and "total".
std::map<std::string, double> CountedCalls(const fs::path& summary) {
  std::map<std::string, double> calls;
  std::istringstream lines(ReadFile(summary));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string word; fields >> word;) words.push_back(word);
    // % time, seconds, usecs/call, calls, [errors,] syscall
    if (words.size() < 5 || words[0].find_first_not_of("0123456789.") != std::string::npos)
      continue;
    calls[words.back()] += std::stod(words[3]);
  }
  return calls;
}

std::map<std::string, double> TracedSession(const Text& text, const std::string& strace,
                                            int searches) {
  const fs::path summary = workFolder / "strace.txt";
  ComparedText compared = Compared(text);
  compared.readerUnder = {strace, "-f", "-c", "-o", summary.string()};
  RunScript(Viewer::kReader, compared, Settings(searches));
  return CountedCalls(summary);
}

void BM_SystemCallsPerSearch(benchmark::State& state) {
  const Text& text = texts[static_cast<size_t>(state.range(0))];
  const std::string strace = ProgramOnPath("strace");
  if (strace.empty()) {
    state.SkipWithError("strace is not installed");
    return;
  }
  std::map<std::string, double> without, with;
  for (auto _ : state) {
    without = TracedSession(text, strace, 0);
    with = TracedSession(text, strace, 1);
  }
  for (const char* call : {"total", "poll", "write", "read"})
    state.counters[call] = with[call] - without[call];
  systemCalls[text.name] = with["total"] - without["total"];
  state.SetLabel(text.name);
}
BENCHMARK(BM_SystemCallsPerSearch)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------ summary

std::string Figure(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

void PrintSummary() {
  // What binder --check says, less its first line (the source's path).
  for (const Text& text : texts)
    std::cout << "\n" << text.name << ":\n" << text.check.substr(text.check.find('\n') + 1);
  if (keyToAnswer.empty()) return;
  std::cout << "\n| global search finding nothing, key to answer | reader, ms | less, ms | "
               "reader/less | goal |\n|---|---:|---:|---:|---|\n";
  for (const Text& text : texts) {
    auto found = keyToAnswer.find(text.name);
    if (found == keyToAnswer.end()) continue;
    const Ratio& r = found->second;
    const double ratio = r.less > 0 ? r.reader / r.less : 0;
    std::cout << "| " << text.name << " | " << Figure(r.reader, 2) << " | " << Figure(r.less, 2)
              << " | " << Figure(ratio, 2)
              << " | at most 0.50: " << (ratio <= 0.5 ? "met" : "MISSED") << " |\n";
  }
  for (const auto& [name, calls] : systemCalls)
    std::cout << "\nSystem calls of one such search on the " << name
              << " (prompt keys included): " << Figure(calls, 0);
  std::cout << "\n";
}

// Takes --runs=N out of the arguments.
void TakeRunsOption(int& argc, char** argv) {
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--runs=", 0) == 0) {
      runs = std::max(1, std::stoi(arg.substr(7)));
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
}

}  // namespace

int main(int argc, char** argv) {
  TakeRunsOption(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  int status = 0;
  try {
    MakeTexts();
    benchmark::RunSpecifiedBenchmarks();
    PrintSummary();
  } catch (const std::exception& failure) {
    std::cerr << "search_benchmark: " << failure.what() << "\n";
    status = 1;
  }
  benchmark::Shutdown();
  if (!workFolder.empty()) fs::remove_all(workFolder);
  return status;
}
