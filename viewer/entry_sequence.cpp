// The entry sequence. Every way out of the reader from inside a command (a
// confirmed quit, an invalid colour parameter, a keyboard break) raises
// ProgramEnd; this is where it becomes the exit status.
#include "viewer/entry_sequence.h"

#include "console/console_reset.h"
#include "console/console_state.h"
#include "console/program_end.h"
#include "output/printer_stream.h"
#include "viewer/main_loop.h"
#include "viewer/startup.h"

namespace {

const char* const kNoArguments[] = {"reader", nullptr};

// Without a bound device path the printer stream is left as it is, so that a
// test can put its own captured printer in place before the run.
void OpenPrinter(const std::string& path) {
  if (!path.empty()) OpenPrinterStream(path);
}

}  // namespace

int RunReader(ConsoleEdge& edge, const ReaderLaunch& launch) {
  const int argc = launch.argv ? launch.argc : 1;
  const char* const* argv = launch.argv ? launch.argv : kNoArguments;
  try {
    ResetConsole(edge, launch.rows, launch.colourDisplay, launch.startAttribute);
    OpenPrinter(launch.printerPath);
    StartUp(argc, argv);
    MainLoop();
    ShutDown();
    return 0;
  } catch (const ProgramEnd& end) {
    return end.status;
  }
}
