/*
 * Joins a program's relative path to the folder READER_BINARY_DIR names, or the current one,
 * adding the test machine to the guide's name.
 */
#include "harness/built_program.h"

#include <cstdlib>

#include "harness/program_emulator.h"

std::string BuiltProgram(std::string_view relativePath) {
  const char* root = std::getenv("READER_BINARY_DIR");
  return std::string(root ? root : ".") + "/" + std::string(relativePath);
}

std::string BuiltGuide() {
  return TestMachine().empty() ? BuiltProgram("guide") : BuiltProgram("guide-" + TestMachine());
}
