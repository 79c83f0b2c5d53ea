// The headless reader: the entry sequence, or start-up's resets, on a bound
// test manuscript.
#include "tests/support/headless_reader.h"

#include "console/console_reset.h"
#include "viewer/display/page_display.h"
#include "viewer/display/status_lines.h"
#include "viewer/entry_sequence.h"
#include "viewer/startup.h"

namespace {

// argv as the program gets it: the name, the arguments, a null at the end.
std::vector<const char*> CommandLine(const ReaderOptions& options) {
  // The entries point into the strings of options.arguments, so the options must outlive the
  // result and stay unchanged while it is in use.
  std::vector<const char*> argv = {"reader"};
  for (const std::string& argument : options.arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

SessionResult RunSession(ScriptedEdge& edge, const TestManuscript& manuscript,
                         const ReaderOptions& options) {
  BindTestImage(manuscript);
  return RunBoundReader(edge, options);
}

SessionResult RunBoundReader(ConsoleEdge& edge, const ReaderOptions& options) {
  const std::vector<const char*> argv = CommandLine(options);
  ReaderLaunch launch;
  launch.rows = options.rows;
  launch.colourDisplay = options.colourDisplay;
  launch.startAttribute = options.startAttribute;
  // The closing null is not counted: two arguments make four entries and an argc of 3.
  launch.argc = static_cast<int>(argv.size() - 1);
  launch.argv = argv.data();
  SessionResult result;
  // KeysExhausted thrown by the edge unwinds out of RunReader and leaves the result at ended false
  // and status -1. Other exceptions go on to the caller.
  try {
    result.status = RunReader(edge, launch);
    result.ended = true;
  } catch (const KeysExhausted&) {
  }
  return result;
}

void StartHeadlessReader(ConsoleEdge& edge, const TestManuscript& manuscript,
                         const ReaderOptions& options) {
  ResetConsole(edge, options.rows, options.colourDisplay, options.startAttribute);
  BindTestImage(manuscript);
  // This array is destroyed when the function returns, so its pointer is good only during the
  // ResetReader call.
  const std::vector<const char*> argv = CommandLine(options);
  ResetReader(static_cast<int>(argv.size() - 1), argv.data());
}

void StartOnFirstPage(ConsoleEdge& edge, const TestManuscript& manuscript,
                      const ReaderOptions& options) {
  StartHeadlessReader(edge, manuscript, options);
  // Drawing comes after the resets, since they set the console and reader state it shows.
  DrawStatusBars();
  DrawPage();
}
