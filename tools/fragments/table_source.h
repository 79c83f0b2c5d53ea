// The C++ source of the built-in fragment table, as the trainer writes it into
// manuscript/fragment_table.cpp: one entry per line in code order, each with
// its code and the bytes it saved in training.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "packing/fragment_training.h"

// `command` is the command that regenerates the file, named in its opening
// comment one line of the list per comment line.
void WriteTableSource(std::ostream& out, const std::vector<TrainedFragment>& fragments,
                      const std::vector<std::string>& command);

// The text as a C++ string literal.
std::string QuotedLiteral(const std::string& text);
