// Formatting of the comparison. Each row names one figure and how to read it
// from a run; the goals are stated once, beside the rows they judge.
#include "bench/compare/comparison_table.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string_view>

namespace {

using Pick = std::function<double(const RunFigures&)>;

// Turns the figures of all runs into Markdown tables and a line of verdicts. Each figure is
// described by a Pick, a function that reads one number from a RunFigures; MedianOf applies it to
// every run and reduces the results with Median, and Number and Ratio make the text of the cells.
// PrintComparison sets the order: the side-by-side table first, then, unless only start-up was
// measured, the reader against its least bytes and the goals. Nothing is kept between calls.
struct Row {
  const char* name;
  Pick pick;
  int decimals;
};

double MedianOf(const std::vector<RunFigures>& runs, const Pick& pick) {
  std::vector<double> values;
  for (const RunFigures& run : runs) values.push_back(pick(run));
  return Median(values);
}

// The precision is passed as an argument through the star in the format, so 3.14159 with 2
// decimals gives "3.14". The result is cut at 31 characters.
std::string Number(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Ratio(double a, double b) {
  // Avoids dividing by zero: two zero medians count as equal and give "1.00", while 5 against 0
  // has no ratio and gives "-".
  if (b == 0) return a == 0 ? "1.00" : "-";
  return Number(a / b, 2);
}

// The order here is the order of the printed rows. The names are more than labels: PrintSideBySide
// chooses rows by the prefix "start-up" and by the words "near the end", so renaming a row can
// change when it is shown.
std::vector<Row> Rows() {
  return {
      {"start-up to a quiet screen, ms", [](const RunFigures& r) { return r.start.milliseconds; },
       1},
      {"start-up, bytes", [](const RunFigures& r) { return r.start.bytes; }, 0},
      {"Down, bytes", [](const RunFigures& r) { return r.down.bytes; }, 0},
      {"Down, ms", [](const RunFigures& r) { return r.down.milliseconds; }, 2},
      {"PgDn, bytes", [](const RunFigures& r) { return r.pageDown.bytes; }, 0},
      {"PgDn, ms", [](const RunFigures& r) { return r.pageDown.milliseconds; }, 2},
      {"End, bytes", [](const RunFigures& r) { return r.end.bytes; }, 0},
      {"End, ms", [](const RunFigures& r) { return r.end.milliseconds; }, 2},
      {"Home, bytes", [](const RunFigures& r) { return r.home.bytes; }, 0},
      {"Home, ms", [](const RunFigures& r) { return r.home.milliseconds; }, 2},
      {"Right, bytes", [](const RunFigures& r) { return r.right.bytes; }, 0},
      {"Right, ms", [](const RunFigures& r) { return r.right.milliseconds; }, 2},
      {"200 Downs in one write, bytes", [](const RunFigures& r) { return r.burst.bytes; }, 0},
      {"200 Downs in one write, ms", [](const RunFigures& r) { return r.burst.milliseconds; }, 2},
      {"search, nothing found, ms", [](const RunFigures& r) { return r.searchMiss.milliseconds; },
       2},
      {"search, line near the end, ms",
       [](const RunFigures& r) { return r.searchHit.milliseconds; }, 2},
      {"idle processor, %", [](const RunFigures& r) { return r.idleCpuPercent; }, 1},
      {"peak memory, KiB", [](const RunFigures& r) { return r.peakKiB; }, 0},
  };
}

void PrintSideBySide(std::ostream& out, const std::vector<RunFigures>& reader,
                     const std::vector<RunFigures>& less, bool startOnly, bool hitSearched) {
  out << "| figure (median of " << reader.size() << " runs each) | reader | less | reader/less |\n"
      << "|---|---:|---:|---:|\n";
  for (const Row& row : Rows()) {
    // Searching backwards from position 0 can match only at the start of the name, so this tests
    // for a prefix.
    if (startOnly && std::string_view(row.name).rfind("start-up", 0) != 0) continue;
    if (!hitSearched && std::string_view(row.name).find("near the end") != std::string_view::npos)
      continue;
    // The ratio is taken from the unrounded medians, so it can differ slightly from what the two
    // printed numbers would give: 1.4 and 0.6 bytes print as 1 and 1, but their ratio as 2.33.
    double a = MedianOf(reader, row.pick), b = MedianOf(less, row.pick);
    out << "| " << row.name << " | " << Number(a, row.decimals) << " | " << Number(b, row.decimals)
        << " | " << Ratio(a, b) << " |\n";
  }
}

// Divides the median of the bytes sent by the median of the least bytes. The goal column is only
// text here; the verdicts are worked out in PrintGoals. Right shows "-" because its goal there is
// set against less and not against the least.
void PrintAgainstLeast(std::ostream& out, const std::vector<RunFigures>& reader) {
  struct Move {
    const char* name;
    Pick sent, least;
    const char* goal;
  };
  const Move moves[] = {
      {"Down", [](const RunFigures& r) { return r.down.bytes; },
       [](const RunFigures& r) { return r.leastDown; }, "at most 1.05"},
      {"PgDn", [](const RunFigures& r) { return r.pageDown.bytes; },
       [](const RunFigures& r) { return r.leastPageDown; }, "at most 1.2"},
      {"Right", [](const RunFigures& r) { return r.right.bytes; },
       [](const RunFigures& r) { return r.leastRight; }, "-"},
      {"200 Downs in one write, against a full repaint",
       [](const RunFigures& r) { return r.burst.bytes; },
       [](const RunFigures& r) { return r.leastRepaint; }, "at most 2"},
  };
  out << "\n| move | least bytes | reader bytes | reader/least | goal |\n"
      << "|---|---:|---:|---:|---:|\n";
  for (const Move& move : moves) {
    double sent = MedianOf(reader, move.sent), least = MedianOf(reader, move.least);
    out << "| " << move.name << " | " << Number(least, 0) << " | " << Number(sent, 0) << " | "
        << Ratio(sent, least) << " | " << move.goal << " |\n";
  }
}

void PrintGoals(std::ostream& out, const std::vector<RunFigures>& reader,
                const std::vector<RunFigures>& less) {
  auto median = [](const std::vector<RunFigures>& runs, const Pick& pick) {
    return MedianOf(runs, pick);
  };
  auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
  Pick start = [](const RunFigures& r) { return r.start.milliseconds; };
  Pick startBytes = [](const RunFigures& r) { return r.start.bytes; };
  Pick downBytes = [](const RunFigures& r) { return r.down.bytes; };
  Pick rightBytes = [](const RunFigures& r) { return r.right.bytes; };
  Pick miss = [](const RunFigures& r) { return r.searchMiss.milliseconds; };
  Pick idle = [](const RunFigures& r) { return r.idleCpuPercent; };
  // These three divide within each run before the median is taken, so a verdict can differ from
  // the ratio in the table above it. With 10, 20 and 30 bytes sent against a least of 10, 10 and
  // 30, the medians give 20/10 = 2, but the ratios 1, 2 and 1 have the median 1.
  Pick down = [](const RunFigures& r) { return r.down.bytes / r.leastDown; };
  Pick page = [](const RunFigures& r) { return r.pageDown.bytes / r.leastPageDown; };
  Pick burst = [](const RunFigures& r) { return r.burst.bytes / r.leastRepaint; };
  // The limits are inclusive, so equal start-up times count as met, except for the search that
  // finds nothing: there the reader must be strictly faster, and a tie is "MISSED".
  out << "\nGoals: start-up no slower than less: "
      << verdict(median(reader, start) <= median(less, start))
      << "; start-up bytes at most less's: "
      << verdict(median(reader, startBytes) <= median(less, startBytes))
      << "; Down bytes at most less's: "
      << verdict(median(reader, downBytes) <= median(less, downBytes))
      << "; Down at most 1.05 x least: " << verdict(median(reader, down) <= 1.05)
      << "; PgDn at most 1.2 x least: " << verdict(median(reader, page) <= 1.2)
      << "; Right at most 1.2 x less's: "
      << verdict(median(reader, rightBytes) <= 1.2 * median(less, rightBytes))
      << "; 200 Downs in one write at most two full repaints: "
      << verdict(median(reader, burst) <= 2) << "; search finding nothing faster than less: "
      << verdict(median(reader, miss) < median(less, miss))
      << "; idle reader at 0% processor: " << verdict(median(reader, idle) == 0) << ".\n";
}

}  // namespace

// Takes its argument by value because sorting reorders it; the caller's runs keep their order. No
// values give 0.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t middle = values.size() / 2;
  // An even count has no middle value, so the two around the middle are averaged: 1, 2, 10, 20 has
  // middle 2 and gives (2 + 10) / 2 = 6. Eleven values give the sixth, at index 5.
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void PrintComparison(std::ostream& out, const std::string& label,
                     const std::vector<RunFigures>& reader, const std::vector<RunFigures>& less,
                     bool startOnly, bool hitSearched) {
  out << "### " << label << "\n\n";
  PrintSideBySide(out, reader, less, startOnly, hitSearched);
  // A start-only run leaves the other figures at 0, so there would be nothing to judge in the
  // least bytes or the goals.
  if (!startOnly) {
    PrintAgainstLeast(out, reader);
    PrintGoals(out, reader, less);
  }
  out << "\n";
}
