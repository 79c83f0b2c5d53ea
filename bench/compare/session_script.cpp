// The script: start, an idle second, Down, PgDn, End, Home, Right, 200
// Downs in one write, a search that finds a line near the end, a search that
// finds nothing (both from the top), quit. Unmeasured keys put both programs
// in the same place between the measured ones: the reader shows one text row
// fewer than less, so it takes one Down before the measured one and one Up
// after it, and the measured Down brings the same line into both.
#include "bench/compare/session_script.h"

#include <unistd.h>

#include <stdexcept>

#include "bench/compare/least_bytes.h"
#include "harness/pty_program.h"

namespace {

constexpr int kRows = 25;

// Both programs get an empty HOME, no less settings and no history file,
// and no editor of the user's; the harness sets TERM and a UTF-8 locale.
// Each leads its terminal's session itself, with no process started
// between it and the measurement.
PtyOptions Terminal(const ScriptSettings& settings) {
  PtyOptions options;
  options.rows = kRows;
  options.columns = settings.columns;
  options.environment = {"LESSHISTFILE=-", "HOME=" + settings.home};
  options.removedEnvironment = {"LC_*", "LESS*", "EDITOR", "VISUAL"};
  options.timeOutput = true;
  options.jobControl = false;
  return options;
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

ScreenCondition Changed(const ScreenSnapshot& before) {
  return [before](const VtermScreen& s) { return s.Snapshot() != before; };
}

ScreenCondition Showing(const std::string& text) {
  return [text](const VtermScreen& s) { return s.Contains(text); };
}

// The text on a row that holds text of the file: not on the bottom row, where
// both programs echo what was typed, nor on the reader's top bar.
ScreenCondition ShowingInText(Viewer viewer, const std::string& text) {
  int first = viewer == Viewer::kReader ? 2 : 1;
  return [text, first](const VtermScreen& s) {
    for (int row = first; row < s.rows(); ++row)
      if (s.RowText(row).find(text) != std::string::npos) return true;
    return false;
  };
}

bool BottomRowStarts(const VtermScreen& s, std::string_view text) {
  return s.RowText(s.rows()).rfind(text, 0) == 0;
}

class Script {
 public:
  Script(Viewer viewer, const ComparedText& text, const ScriptSettings& settings)
      : viewer_(viewer),
        text_(text),
        settings_(settings),
        process_(Arguments(viewer, text), Terminal(settings)) {}

  RunFigures Run() {
    RunFigures figures;
    figures.start = Wait("start-up", process_.started(), [](const VtermScreen& s) {
      return !s.RowBlank(1) && !s.RowBlank(s.rows());
    });
    if (settings_.startOnly) {
      process_.Type("q");
      process_.WaitForExit(settings_.limitMs);
      figures.peakKiB = static_cast<double>(process_.PeakMemoryKiB());
      return figures;
    }
    if (viewer_ == Viewer::kReader && text_.readerOpensOnMenu)
      Key("leaving the menu", VTERM_KEY_ESCAPE);
    if (settings_.onlyMissedSearches >= 0) {
      for (int search = 0; search < settings_.onlyMissedSearches; ++search) {
        if (search > 0) LeaveTheMissMessage();
        figures.searchMiss = SearchForTheMissingWord();
      }
      figures.peakKiB = Quit();
      return figures;
    }
    figures.idleCpuPercent = IdleProcessorPercent();
    bool reader = viewer_ == Viewer::kReader;
    if (reader) Key("the Down before the measured one", VTERM_KEY_DOWN);
    ScreenSnapshot before = Screen();
    LeastMove move{{2, kRows - 1, 1}, Region()};
    figures.down = Key("Down", VTERM_KEY_DOWN);
    figures.leastDown = static_cast<double>(LeastBytes(before, Screen(), move));
    if (reader) Key("the Up after the measured Down", VTERM_KEY_UP);
    before = Screen();
    move = {{}, Region()};
    figures.pageDown = Key("PgDn", VTERM_KEY_PAGEDOWN);
    figures.leastPageDown = static_cast<double>(LeastBytes(before, Screen(), move));
    figures.end = Key("End", VTERM_KEY_END);
    figures.home = Key("Home", VTERM_KEY_HOME);
    before = Screen();
    move = {{}, Region(), true};
    figures.right = Key("Right", VTERM_KEY_RIGHT);
    figures.leastRight = static_cast<double>(LeastBytes(before, Screen(), move));
    Key("Left", VTERM_KEY_LEFT);
    figures.burst = Key("200 Downs in one write", VTERM_KEY_DOWN, kBurstDowns);
    figures.leastRepaint = static_cast<double>(LeastRepaintBytes(Screen()));
    Key("Home", VTERM_KEY_HOME);
    if (!text_.hitWord.empty()) {
      figures.searchHit = Search(text_.hitWord, ShowingInText(viewer_, text_.hitWord));
      Key("Home", VTERM_KEY_HOME);
    }
    figures.searchMiss = SearchForTheMissingWord();
    figures.peakKiB = Quit();
    return figures;
  }

 private:
  ScreenSnapshot Screen() { return process_.screen().Snapshot(); }

  Measurement Wait(const char* step, SteadyClock::time_point since, const ScreenCondition& ready) {
    Burst burst = process_.Settle(since, ready, settings_.quietMs, settings_.limitMs);
    if (!burst.settled) throw std::runtime_error(std::string("no result shown for ") + step);
    return {burst.milliseconds, static_cast<double>(burst.bytes)};
  }

  // The key pressed `times` times, all in one write.
  Measurement Key(const char* step, VTermKey key, int times = 1) {
    ScreenSnapshot before = Screen();
    process_.Press(key, times);
    return Wait(step, SteadyClock::now(), Changed(before));
  }

  // The scroll region the program has left the terminal with.
  ScrollRegion Region() const { return RegionAfter(process_.output(), kRows); }

  double IdleProcessorPercent() {
    long before = process_.ProcessorTicks();
    process_.PumpFor(settings_.idleMs);
    long after = process_.ProcessorTicks();
    double seconds = settings_.idleMs / 1000.0;
    return static_cast<double>(after - before) * 100.0 / static_cast<double>(sysconf(_SC_CLK_TCK)) /
           seconds;
  }

  // The search is timed from the key that starts the scan: the reader's
  // answer to its scope question, less's Enter after the pattern.
  Measurement Search(const std::string& word, const ScreenCondition& found) {
    if (viewer_ == Viewer::kReader) {
      process_.Type("f");
      Wait("the text prompt", SteadyClock::now(), Showing("Text to find"));
      process_.Type(word);
      process_.Press(VTERM_KEY_ENTER);
      Wait("the scope question", SteadyClock::now(), Showing("lobal or"));
    } else {
      process_.Type("/");
      Wait("the search prompt", SteadyClock::now(),
           [](const VtermScreen& s) { return BottomRowStarts(s, "/"); });
      process_.Type(word);
      Wait("the typed pattern", SteadyClock::now(), Showing("/" + word));
    }
    process_.Press(VTERM_KEY_ENTER);
    SteadyClock::time_point sent = SteadyClock::now();
    return Wait("the search", sent, [this, found](const VtermScreen& s) {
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
           [](const VtermScreen& s) { return !s.Contains("unsuccessful"); });
    } else {
      process_.Press(VTERM_KEY_ENTER);
      Wait("the prompt after the message", SteadyClock::now(),
           [](const VtermScreen& s) { return !s.Contains("Pattern not found"); });
    }
  }

  // Leaves the program the plain way, after the search that found nothing,
  // and returns its peak memory in KiB.
  double Quit() {
    if (viewer_ == Viewer::kReader) {
      LeaveTheMissMessage();
    } else {
      process_.Press(VTERM_KEY_ENTER);
    }
    process_.Type("q");
    if (process_.WaitForExit(settings_.limitMs) != 0)
      throw std::runtime_error("the program did not end cleanly on q");
    return static_cast<double>(process_.PeakMemoryKiB());
  }

  Viewer viewer_;
  const ComparedText& text_;
  const ScriptSettings& settings_;
  PtyProgram process_;
};

}  // namespace

RunFigures RunScript(Viewer viewer, const ComparedText& text, const ScriptSettings& settings) {
  return Script(viewer, text, settings).Run();
}
