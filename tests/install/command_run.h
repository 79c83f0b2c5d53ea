// Running a program as the tests' own child, without a shell: its standard
// output and error captured, its standard input empty, extra environment
// entries on top of the tests' own.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct CommandResult {
  int status = -1;  // exit status; 128 + the signal for a program a signal ended
  std::string out;
  std::string err;
};

// Runs arguments[0] (looked up in PATH when it has no slash) with the rest as
// its arguments and `environment` ("NAME=value") added to the inherited one.
CommandResult RunCommand(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment = {});

std::string FileText(const std::filesystem::path& path);
