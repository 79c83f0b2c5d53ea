// The script: start, an idle second, Down, PgDn, End, Home, Right, a search
// that finds a line near the end, a search that finds nothing (both from the
// top), quit. Unmeasured keys put both programs in the same place between
// the measured ones.
#include "bench/compare/session_script.h"

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>

#include "bench/compare/least_bytes.h"
#include "bench/compare/pty_process.h"

extern char** environ;

namespace {

using Ready = std::function<bool(const ScreenSnapshot&)>;

constexpr int kRows = 25, kColumns = 80;

bool Dropped(const std::string& entry) {
  std::string name = entry.substr(0, entry.find('='));
  return name == "TERM" || name == "HOME" || name == "LANG" || name.rfind("LC_", 0) == 0 ||
         name.rfind("LESS", 0) == 0 || name == "NO_COLOR" || name == "COLORTERM" ||
         name == "COLUMNS" || name == "LINES" || name == "EDITOR" || name == "VISUAL";
}

std::vector<std::string> Environment(const ScriptSettings& settings) {
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e)
    if (!Dropped(*e)) environment.push_back(*e);
  for (const char* entry :
       {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8", "LESSHISTFILE=-"})
    environment.push_back(entry);
  environment.push_back("HOME=" + settings.home);
  return environment;
}

std::vector<std::string> Arguments(Viewer viewer, const ComparedText& text) {
  if (viewer == Viewer::kReader) {
    std::vector<std::string> arguments = text.readerUnder;
    arguments.push_back(text.readerPath);
    return arguments;
  }
  // -I: searches ignore case, as the reader's do.
  return {text.lessPath, "-I", text.textPath};
}

Ready Changed(const ScreenSnapshot& before) {
  return [before](const ScreenSnapshot& s) { return s.cells != before.cells; };
}

Ready Showing(const std::string& text) {
  return [text](const ScreenSnapshot& s) { return s.Contains(text); };
}

// The text on a row that holds text of the file: not on the bottom row, where
// both programs echo what was typed, nor on the reader's top bar.
Ready ShowingInText(Viewer viewer, const std::string& text) {
  int first = viewer == Viewer::kReader ? 2 : 1;
  return [text, first](const ScreenSnapshot& s) {
    for (int row = first; row < s.rows; ++row)
      if (s.RowText(row).find(text) != std::string::npos) return true;
    return false;
  };
}

bool BottomRowStarts(const ScreenSnapshot& s, std::string_view text) {
  return s.RowText(s.rows).rfind(text, 0) == 0;
}

class Script {
 public:
  Script(Viewer viewer, const ComparedText& text, const ScriptSettings& settings)
      : viewer_(viewer),
        text_(text),
        settings_(settings),
        process_({Arguments(viewer, text), Environment(settings), kRows, kColumns}) {}

  RunFigures Run() {
    RunFigures figures;
    figures.start = Wait("start-up", process_.started(), [](const ScreenSnapshot& s) {
      return !s.RowBlank(1) && !s.RowBlank(s.rows);
    });
    if (settings_.startOnly) {
      process_.Type(process_.terminal().TextBytes("q"));
      figures.peakKiB = static_cast<double>(process_.WaitForExit(settings_.limitMs).peakKiB);
      return figures;
    }
    if (viewer_ == Viewer::kReader && text_.readerOpensOnMenu)
      Key("leaving the menu", TypedKey::kEscape);
    if (settings_.onlyMissedSearches >= 0) {
      for (int search = 0; search < settings_.onlyMissedSearches; ++search) {
        if (search > 0) LeaveTheMissMessage();
        figures.searchMiss = SearchForTheMissingWord();
      }
      figures.peakKiB = Quit();
      return figures;
    }
    figures.idleCpuPercent = IdleProcessorPercent();
    ScreenSnapshot before = Screen();
    figures.down = Key("Down", TypedKey::kDown);
    figures.leastDown =
        static_cast<double>(LeastBytes(before, Screen(), RegionScroll{2, kRows - 1, 1}));
    before = Screen();
    figures.pageDown = Key("PgDn", TypedKey::kPageDown);
    figures.leastPageDown = static_cast<double>(LeastBytes(before, Screen()));
    figures.end = Key("End", TypedKey::kEnd);
    figures.home = Key("Home", TypedKey::kHome);
    figures.right = Key("Right", TypedKey::kRight);
    Key("Left", TypedKey::kLeft);
    figures.searchHit = Search(text_.hitWord, ShowingInText(viewer_, text_.hitWord));
    Key("Home", TypedKey::kHome);
    figures.searchMiss = SearchForTheMissingWord();
    figures.peakKiB = Quit();
    return figures;
  }

 private:
  ScreenSnapshot Screen() { return process_.terminal().Snapshot(); }

  Measurement Wait(const char* step, SteadyClock::time_point since, const Ready& ready) {
    Burst burst = process_.Settle(since, ready, settings_.quietMs, settings_.limitMs);
    if (!burst.settled) throw std::runtime_error(std::string("no result shown for ") + step);
    return {burst.milliseconds, static_cast<double>(burst.bytes)};
  }

  Measurement Key(const char* step, TypedKey key) {
    ScreenSnapshot before = Screen();
    auto sent = process_.Type(process_.terminal().KeyBytes(key));
    return Wait(step, sent, Changed(before));
  }

  double IdleProcessorPercent() {
    long before = process_.ProcessorTicks();
    process_.Pump(settings_.idleMs);
    long after = process_.ProcessorTicks();
    double seconds = settings_.idleMs / 1000.0;
    return (after - before) * 100.0 / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
  }

  // The search is timed from the key that starts the scan: the reader's
  // answer to its scope question, less's Enter after the pattern.
  Measurement Search(const std::string& word, Ready found) {
    EmulatedTerminal& terminal = process_.terminal();
    if (viewer_ == Viewer::kReader) {
      process_.Type(terminal.TextBytes("f"));
      Wait("the text prompt", SteadyClock::now(), Showing("Text to find"));
      process_.Type(terminal.TextBytes(word) + terminal.KeyBytes(TypedKey::kEnter));
      Wait("the scope question", SteadyClock::now(), Showing("lobal or"));
    } else {
      process_.Type(terminal.TextBytes("/"));
      Wait("the search prompt", SteadyClock::now(),
           [](const ScreenSnapshot& s) { return BottomRowStarts(s, "/"); });
      process_.Type(terminal.TextBytes(word));
      Wait("the typed pattern", SteadyClock::now(), Showing("/" + word));
    }
    auto sent = process_.Type(terminal.KeyBytes(TypedKey::kEnter));
    return Wait("the search", sent, [this, found](const ScreenSnapshot& s) {
      return found(s) && !s.Contains("Searching") && !s.Contains("lobal or") &&
             !(viewer_ == Viewer::kLess && BottomRowStarts(s, "/"));
    });
  }

  Measurement SearchForTheMissingWord() {
    return Search(text_.missWord,
                  Showing(viewer_ == Viewer::kReader ? "unsuccessful" : "Pattern not found"));
  }

  // After a search that found nothing: the reader's message stands for a
  // moment before the status returns; less waits for Enter.
  void LeaveTheMissMessage() {
    if (viewer_ == Viewer::kReader) {
      Wait("the status line after the message", SteadyClock::now(),
           [](const ScreenSnapshot& s) { return !s.Contains("unsuccessful"); });
    } else {
      process_.Type(process_.terminal().KeyBytes(TypedKey::kEnter));
      Wait("the prompt after the message", SteadyClock::now(),
           [](const ScreenSnapshot& s) { return !s.Contains("Pattern not found"); });
    }
  }

  // Leaves the program the plain way, after the search that found nothing,
  // and returns its peak memory in KiB.
  double Quit() {
    EmulatedTerminal& terminal = process_.terminal();
    if (viewer_ == Viewer::kReader) {
      LeaveTheMissMessage();
    } else {
      process_.Type(terminal.KeyBytes(TypedKey::kEnter));
    }
    process_.Type(terminal.TextBytes("q"));
    ProgramEnd end = process_.WaitForExit(settings_.limitMs);
    if (end.status != 0) throw std::runtime_error("the program did not end cleanly on q");
    return static_cast<double>(end.peakKiB);
  }

  Viewer viewer_;
  const ComparedText& text_;
  const ScriptSettings& settings_;
  PtyProcess process_;
};

}  // namespace

RunFigures RunScript(Viewer viewer, const ComparedText& text, const ScriptSettings& settings) {
  return Script(viewer, text, settings).Run();
}
