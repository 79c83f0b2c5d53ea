// The reader program: the manuscript bound into this executable, shown full
// screen on the user's terminal; with standard output going to a file or a
// pipe instead, the whole manuscript written there as plain text.
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#ifdef _WIN32
#include "console/windows_console/windows_console_edge.h"
#else
#include "console/terminal/terminal_edge.h"
#endif
#include "console/utf8_locale.h"
#include "manuscript/image_validation.h"
#include "manuscript/manuscript_image.h"
#include "output/pipe_output.h"
#include "reader/bound_slot.h"
#include "viewer/entry_sequence.h"

// The system's headers come last: Windows' own declare names (byte) that
// our headers use for parameters.
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// Loads and checks the bound image and its fragment table and makes them the
// ones the reader shows; false, with the reason on standard error, when they
// cannot be trusted.
bool BindTheBoundImage(std::string& printerPath) {
  static BoundSlot slot;  // too large for the stack
  if (!LoadBoundSlot(slot)) {
    std::fprintf(stderr, "reader: the bound-manuscript slot of this reader is damaged\n");
    return false;
  }
  std::string problem = ValidateImage(slot.image);
  if (problem.empty() && slot.ownTable) problem = ValidateFragmentTable(slot.table);
  if (!problem.empty()) {
    std::fprintf(stderr, "reader: %s\n", problem.c_str());
    return false;
  }
  BindManuscript(slot.image, slot.ownTable ? slot.table : kFragmentTable, slot.properties);
  printerPath = slot.printerPath;
  return true;
}

#ifdef _WIN32
using ScreenFacts = WindowsConsoleFacts;
std::unique_ptr<ConsoleEdge> OpenScreenEdge(ScreenFacts& facts, std::string& error) {
  return OpenWindowsConsoleEdge(facts, error, BoundBookProperties().glyphs);
}
// A console answers for its mode; the C library's test would also take the
// NUL device for one.
bool OutputIsScreen() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}
constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;
#else
using ScreenFacts = TerminalFacts;
std::unique_ptr<ConsoleEdge> OpenScreenEdge(ScreenFacts& facts, std::string& error) {
  return OpenTerminalEdge(facts, error, BoundBookProperties().glyphs);
}
bool OutputIsScreen() {
  return isatty(STDOUT_FILENO);
}
constexpr int kStandardOutput = STDOUT_FILENO;
constexpr int kStandardError = STDERR_FILENO;
#endif

int ReadOnTerminal(const std::string& printerPath, int argc, const char* const* argv) {
  ScreenFacts facts;
  std::string error;
  std::unique_ptr<ConsoleEdge> edge = OpenScreenEdge(facts, error);
  if (!edge) {
    std::fprintf(stderr, "reader: %s\n", error.c_str());
    return 1;
  }
  ReaderLaunch launch;
  launch.rows = facts.rows;
  launch.colourDisplay = facts.colourDisplay;
  launch.printerPath = printerPath;
  launch.argc = argc;
  launch.argv = argv;
  int status = RunReader(*edge, launch);
  edge.reset();  // the terminal is given back; any farewell text shows after
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // A printer or a file that is a pipe whose other end has gone, or a file
  // that reaches the user's file size limit, must fail its writes (reported
  // like any failed write), not end the reader with the terminal still in
  // the reader's modes.
#ifndef _WIN32
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  std::string printerPath;
  if (!BindTheBoundImage(printerPath)) return 1;
  if (!OutputIsScreen())
    return SendManuscriptToStream(kStandardOutput, EnvironmentNamesUtf8(), kStandardError);
  return ReadOnTerminal(printerPath, argc, argv);
}
