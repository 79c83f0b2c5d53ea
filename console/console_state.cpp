// The program-wide console record. Every other console file works on this
// one record; the edge only reads it when it presents.
#include "console/console_state.h"

Console& TheConsole() {
  static Console console;
  return console;
}
