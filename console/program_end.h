// Ending the program from deep inside a command (a confirmed quit, an invalid
// colour parameter, a keyboard break). The entry point catches ProgramEnd,
// gives the terminal back and exits with the status.
#pragma once

struct ProgramEnd {
  int status;
};

[[noreturn]] inline void EndProgram(int status) {
  throw ProgramEnd{status};
}
