// The side-by-side table: the median of every figure over the runs, for the
// reader and for less, with the ratio reader/less, then the reader's bytes
// for Down, PgDn, Right and the burst of Downs beside the least they need,
// and the goals.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "bench/compare/session_script.h"

double Median(std::vector<double> values);

// Writes the tables as Markdown, headed by `label`; with `startOnly`, the
// start-up rows alone; without `hitSearched`, no row for the search that
// finds a line near the end.
void PrintComparison(std::ostream& out, const std::string& label,
                     const std::vector<RunFigures>& reader, const std::vector<RunFigures>& less,
                     bool startOnly = false, bool hitSearched = true);
