// reader_soak: types random sessions into bound readers built with the
// sanitizers, several side by side, for a given time, and reports every
// session that crashes, has a sanitizer report, gets stuck, or does not quit
// within a second of its quit keys. Each failing session is written out as
// a session file that --replay runs again.
//
//   reader_soak --seconds 1200 [--jobs 6] [--build DIR] [--out DIR] [--seed N]
//               [--stalled-printer] [--no-settle] [--no-drain]
//   reader_soak --replay FILE [--build DIR] [--out DIR] [--no-settle] [--no-drain]
//
// --no-settle types the quit keys straight after the last step, and
// --no-drain types each burst as soon as the terminal takes it, instead of
// waiting until the reader has taken every key: together they type as a
// harness that does not watch the reader would.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/soak/session_plan.h"
#include "tools/soak/session_run.h"
#include "tools/soak/soak_books.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kMostJobs = 6;  // the machine is shared
// 268,435,456 bytes. Soak checks it about once a minute, so the file can grow past this between
// checks.
constexpr uintmax_t kLargestPrinterFile = 256u << 20;

struct Options {
  int seconds = 0;
  int jobs = kMostJobs;
  std::string build = SOAK_BUILD_DIR;
  std::string out;
  uint64_t seed = 0;
  // Tells --seed 0 from no seed at all, since 0 is a valid seed.
  bool seedGiven = false;
  bool stalledPrinter = false;
  bool settle = true;
  bool drain = true;
  std::string replay;
};

// Also ends a replay whose file cannot be used. Status 2 keeps a bad call apart from 1, sessions
// that failed, and 3, a setup that failed.
[[noreturn]] void Usage(const char* problem) {
  std::fprintf(
      stderr,
      "reader_soak: %s\n"
      "usage: reader_soak --seconds N [--jobs J] [--build DIR] [--out DIR] [--seed N]\n"
      "                   [--stalled-printer] [--no-settle] [--no-drain]\n"
      "       reader_soak --replay FILE [--build DIR] [--out DIR] [--no-settle] [--no-drain]\n",
      problem);
  std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Moves i on to the value, so that the loop's own step then passes it. Usage does not return,
    // so argv is not read past its end.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(("no value after " + arg).c_str());
      return argv[++i];
    };
    if (arg == "--seconds") {
      options.seconds = std::atoi(value().c_str());
    } else if (arg == "--jobs") {
      options.jobs = std::atoi(value().c_str());
    } else if (arg == "--build") {
      options.build = value();
    } else if (arg == "--out") {
      options.out = value();
    } else if (arg == "--seed") {
      options.seed = std::strtoull(value().c_str(), nullptr, 10);
      options.seedGiven = true;
    } else if (arg == "--stalled-printer") {
      options.stalledPrinter = true;
    } else if (arg == "--no-settle") {
      options.settle = false;
    } else if (arg == "--no-drain") {
      options.drain = false;
    } else if (arg == "--replay") {
      options.replay = value();
    } else {
      Usage(("unknown argument " + arg).c_str());
    }
  }
  // A replay runs one session and needs no time. Text that is not a number becomes 0 in atoi and
  // is refused here.
  if (options.replay.empty() && options.seconds <= 0) Usage("--seconds must be above 0");
  if (options.jobs < 1 || options.jobs > kMostJobs) Usage("--jobs must be 1 to 6");
  // Done after the loop, so that the default follows --build wherever it stands on the command
  // line.
  if (options.out.empty()) options.out = options.build + "/soak";
  // The workers and Replay change into a scratch folder before they use these paths, and a
  // relative one would then point elsewhere.
  options.out = fs::absolute(options.out).string();
  options.build = fs::absolute(options.build).string();
  if (!options.seedGiven)
    options.seed =
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  return options;
}

// The pointer leads into books and holds only while that vector is left unchanged. Null means that
// no book has the name.
const SoakBook* FindBook(const std::vector<SoakBook>& books, const std::string& name) {
  for (const SoakBook& book : books)
    if (book.name == name) return &book;
  return nullptr;
}

// Empties the folder but keeps it. A folder that cannot be opened counts as empty, as the error
// goes into ignored and the loop has nothing to visit.
void EmptyFolder(const std::string& folder) {
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored)) fs::remove_all(entry, ignored);
}

std::string Describe(const SessionPlan& plan, const SessionOutcome& outcome) {
  std::ostringstream out;
  out << "seed " << plan.seed << ", book " << plan.book << ", " << plan.rows << " x "
      << plan.columns << ", ending " << EndingName(plan.ending) << ": "
      << VerdictName(outcome.verdict) << " after " << outcome.bytesTyped << " bytes typed";
  if (outcome.quitMs >= 0) out << ", quit in " << outcome.quitMs << " ms";
  return out.str();
}

// Writes FOLDER/seed-N.session and FOLDER/seed-N.txt; returns the first.
std::string RecordFailure(const std::string& folder, const SessionPlan& plan,
                          const SessionOutcome& outcome) {
  // Workers of one run do not share seeds, so their files do not collide; a later run that meets
  // the same seed overwrites them.
  std::string base = folder + "/seed-" + std::to_string(plan.seed);
  std::ofstream(base + ".session") << WriteSessionFile(plan);
  std::ofstream(base + ".txt") << Describe(plan, outcome) << "\n\n" << outcome.evidence;
  return base + ".session";
}

// One result line from a worker to the soak: seed, verdict, bytes, quit time,
// how it ended.
struct ResultLine {
  // Numbers only, separated by spaces. Format and Parse must keep the same field order, and
  // verdict and ending travel as the values of their enums.
  uint64_t seed = 0;
  int verdict = 0;
  size_t bytes = 0;
  int quitMs = -1;
  int ending = 0;
  int endedByItsKeys = 0;
};

std::string Format(const ResultLine& r) {
  return std::to_string(r.seed) + " " + std::to_string(r.verdict) + " " + std::to_string(r.bytes) +
         " " + std::to_string(r.quitMs) + " " + std::to_string(r.ending) + " " +
         std::to_string(r.endedByItsKeys) + "\n";
}

// False when a field is missing or is no number; r may then be partly filled and must not be
// counted.
bool Parse(const std::string& line, ResultLine& r) {
  std::istringstream in(line);
  return static_cast<bool>(in >> r.seed >> r.verdict >> r.bytes >> r.quitMs >> r.ending >>
                           r.endedByItsKeys);
}

// The body of a forked child: it runs sessions until the deadline and leaves through _exit, never
// returning into Soak's loop.
[[noreturn]] void Worker(const Options& options, int index, const std::vector<SoakBook>& books,
                         const std::vector<std::string>& rotation, Clock::time_point deadline,
                         int report) {
  std::string scratch = options.out + "/work/" + std::to_string(index);
  fs::create_directories(scratch);
  if (chdir(scratch.c_str()) != 0) _exit(3);
  // The deadline is looked at between sessions only, so one begun just before it still runs to its
  // end.
  for (uint64_t n = 0; Clock::now() < deadline; ++n) {
    // Each worker takes every jobs-th seed, so no two run the same one. With first seed 100 and 6
    // jobs, worker 2 runs 102, 108, 114 and so on.
    const uint64_t seed =
        options.seed + static_cast<uint64_t>(index) + n * static_cast<uint64_t>(options.jobs);
    SessionPlan plan = PlanSession(seed, rotation);
    // Sanitizer reports are found by their file names in this folder, so one left by the last
    // session would be blamed on this one.
    EmptyFolder(scratch);
    SessionOutcome outcome = RunSession(
        plan, {FindBook(books, plan.book)->path, scratch, options.settle, options.drain});
    // Recorded before the result line is sent, so the files are written by the time the soak
    // prints their name.
    if (outcome.verdict != Verdict::kPassed)
      RecordFailure(options.out + "/failures", plan, outcome);
    ResultLine line{plan.seed,      static_cast<int>(outcome.verdict), outcome.bytesTyped,
                    outcome.quitMs, static_cast<int>(plan.ending),     outcome.endedByItsKeys};
    std::string text = Format(line);
    if (write(report, text.data(), text.size()) < 0) break;
  }
  EmptyFolder(scratch);
  // _exit skips the exit handlers and stdio buffers that the child copied from the soak process.
  _exit(0);
}

struct Tally {
  int sessions = 0;
  size_t bytes = 0;
  // Holds only sessions that reached their planned ending phase or failed before it; those ended
  // by their own keys are counted apart, so both together make up sessions.
  std::map<int, int> byEnding;
  int endedByItsKeys = 0;
  std::map<int, int> failures;
  std::vector<int> quitTimes;
};

void Count(Tally& tally, const ResultLine& r) {
  ++tally.sessions;
  tally.bytes += r.bytes;
  if (r.endedByItsKeys)
    ++tally.endedByItsKeys;
  else
    ++tally.byEnding[r.ending];
  if (r.verdict != 0) ++tally.failures[r.verdict];
  // A session that did not end has quitMs -1 and adds no time, while one that was slow to quit
  // adds its late time.
  if (r.quitMs >= 0 && !r.endedByItsKeys && r.ending != static_cast<int>(SessionEnding::kTooSmall))
    tally.quitTimes.push_back(r.quitMs);
}

void PrintSummary(const Tally& tally, int seconds) {
  std::vector<int> times = tally.quitTimes;
  std::sort(times.begin(), times.end());
  // Takes the value at the rank rounded down: of 200 times, 0.99 * 199 = 197.01 picks index 197.
  // The empty test must come first, since size() - 1 would wrap round for no times.
  auto at = [&](double q) {
    return times.empty() ? -1
                         : times[static_cast<size_t>(q * static_cast<double>(times.size() - 1))];
  };
  std::printf("\n== Soak: %d sessions in %d s, %zu bytes typed ==\n", tally.sessions, seconds,
              tally.bytes);
  // Keys 0, 1 and 2 are the SessionEnding values in their declared order, so a change there must
  // be made here too. The count tests are needed because at throws for an ending that did not
  // occur.
  std::printf(
      "  ended by their quit keys: %d, by Ctrl-C: %d, too small to start: %d, by their own random "
      "keys: %d\n",
      tally.byEnding.count(0) ? tally.byEnding.at(0) : 0,
      tally.byEnding.count(1) ? tally.byEnding.at(1) : 0,
      tally.byEnding.count(2) ? tally.byEnding.at(2) : 0, tally.endedByItsKeys);
  std::printf("  exit after the last quit key: median %d ms, 99th percentile %d ms, most %d ms\n",
              at(0.5), at(0.99), times.empty() ? -1 : times.back());
  int failed = 0;
  for (const auto& [verdict, count] : tally.failures) {
    std::printf("  %s: %d\n", VerdictName(static_cast<Verdict>(verdict)), count);
    failed += count;
  }
  std::printf("  sessions reported: %d\n", failed);
}

int Soak(const Options& options, const std::vector<SoakBook>& books) {
  std::vector<std::string> rotation;
  for (const SoakBook& book : books)
    if (options.stalledPrinter || !book.stalledPrinter) rotation.push_back(book.name);
  std::string failures = options.out + "/failures";
  fs::create_directories(failures);
  std::printf("soak: %d s, %d side by side, first seed %llu, books:", options.seconds, options.jobs,
              static_cast<unsigned long long>(options.seed));
  for (const std::string& name : rotation) std::printf(" %s", name.c_str());
  std::printf("\n  failing sessions go to %s\n", failures.c_str());
  // Flushed before the forks, so that no child starts with a copy of unwritten text.
  std::fflush(stdout);

  Clock::time_point start = Clock::now();
  Clock::time_point deadline = start + std::chrono::seconds(options.seconds);
  std::vector<pid_t> workers;
  std::vector<pollfd> reports;
  for (int k = 0; k < options.jobs; ++k) {
    int ends[2];
    if (pipe(ends) != 0) return 3;
    pid_t pid = fork();
    if (pid == 0) {
      close(ends[0]);
      Worker(options, k, books, rotation, deadline, ends[1]);
    }
    // The soak must give up its own write end, or read would not report the end of the pipe when
    // the worker exits and the loop below would not finish.
    close(ends[1]);
    workers.push_back(pid);
    reports.push_back({ends[0], POLLIN, 0});
  }

  Tally tally;
  // A read may stop in the middle of a line, so the rest is kept here for each worker until its
  // newline arrives.
  std::vector<std::string> partial(reports.size());
  Clock::time_point nextProgress = start + std::chrono::seconds(60);
  size_t open = reports.size();
  while (open > 0) {
    // The one-second limit lets the progress line come out even while no session ends.
    poll(reports.data(), reports.size(), 1000);
    for (size_t k = 0; k < reports.size(); ++k) {
      if (reports[k].fd < 0 || !reports[k].revents) continue;
      char buffer[4096];
      ssize_t n = read(reports[k].fd, buffer, sizeof buffer);
      // 0 means that the worker has closed its pipe. The fd becomes -1, which poll passes over,
      // and the loop ends when none is open.
      if (n <= 0) {
        close(reports[k].fd);
        reports[k].fd = -1;
        --open;
        continue;
      }
      partial[k].append(buffer, static_cast<size_t>(n));
      for (size_t end; (end = partial[k].find('\n')) != std::string::npos;) {
        ResultLine r;
        if (Parse(partial[k].substr(0, end), r)) {
          Count(tally, r);
          if (r.verdict != 0)
            std::printf("REPORTED: %s/seed-%llu.txt (%s)\n", failures.c_str(),
                        static_cast<unsigned long long>(r.seed),
                        VerdictName(static_cast<Verdict>(r.verdict)));
        }
        partial[k].erase(0, end + 1);
      }
    }
    if (Clock::now() >= nextProgress) {
      // Counted from the last mark and not from now, so that late rounds do not push the minutes
      // back.
      nextProgress += std::chrono::seconds(60);
      int failed = 0;
      for (const auto& entry : tally.failures) failed += entry.second;
      std::printf(
          "  %3lld min: %d sessions, %zu bytes typed, %d reported\n",
          static_cast<long long>(
              std::chrono::duration_cast<std::chrono::minutes>(Clock::now() - start).count()),
          tally.sessions, tally.bytes, failed);
      std::error_code ignored;
      std::string printed = PrinterFilePath({options.build, options.out + "/books"});
      // When the size cannot be read, file_size returns the largest uintmax_t and the test holds;
      // a resize that fails as well is ignored.
      if (fs::file_size(printed, ignored) > kLargestPrinterFile)
        fs::resize_file(printed, 0, ignored);
    }
    std::fflush(stdout);
  }
  for (pid_t pid : workers) waitpid(pid, nullptr, 0);
  // The time really taken, which includes sessions that ran on past the deadline.
  int seconds = static_cast<int>(
      std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count());
  PrintSummary(tally, seconds);
  return tally.failures.empty() ? 0 : 1;
}

int Replay(const Options& options, const std::vector<SoakBook>& books) {
  // Opened before the chdir below, so a relative name is taken from the folder the user started
  // in.
  std::ifstream in(options.replay);
  if (!in) Usage(("cannot read " + options.replay).c_str());
  std::ostringstream text;
  text << in.rdbuf();
  SessionPlan plan;
  std::string error;
  if (!ReadSessionFile(text.str(), plan, error)) Usage((options.replay + ": " + error).c_str());
  const SoakBook* book = FindBook(books, plan.book);
  if (!book) Usage(("no book named " + plan.book).c_str());
  std::string scratch = options.out + "/replay";
  fs::create_directories(scratch);
  EmptyFolder(scratch);
  if (chdir(scratch.c_str()) != 0) return 3;
  // The session file carries the plan but not settle or drain, so a failure found with --no-drain
  // needs that option on the replay too. The last true prints the screen before the ending.
  SessionOutcome outcome =
      RunSession(plan, {book->path, scratch, options.settle, options.drain, true});
  std::printf("%s\n%s", Describe(plan, outcome).c_str(), outcome.evidence.c_str());
  return outcome.verdict == Verdict::kPassed ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options = ParseOptions(argc, argv);
  // Line buffering shows each result at once even when the output goes to a file or pipe. It has
  // to be set before anything is printed.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  SoakBookPlaces places{options.build, options.out + "/books"};
  // Makes the missing parents too, which the mkdir calls in MakeSoakBooks rely on.
  fs::create_directories(options.out);
  std::vector<SoakBook> books;
  std::string error;
  if (!MakeSoakBooks(places, books, error)) {
    std::fprintf(stderr, "reader_soak: %s\n", error.c_str());
    return 3;
  }
  // The stalled printer: open for reading, so that writes to it are taken
  // until its buffer is full, and never read.
  int stalled = open(StalledPrinterPath(places).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // A failure is only reported and the run goes on. The descriptor stays open to the end of the
  // process, as the FIFO needs a reader for as long as sessions print into it.
  if (stalled < 0) std::perror("reader_soak: the stalled printer's FIFO");
  return options.replay.empty() ? Soak(options, books) : Replay(options, books);
}
