// Where the programs the tests run are: in the build tree, which the test
// main names in READER_BINARY_DIR.
#pragma once

#include <string>
#include <string_view>

// The path of a program built next to the tests, e.g. "bin/reader".
std::string BuiltProgram(std::string_view relativePath);

// The guide bound for the machine the tests bind for (TestMachine):
// "guide", or "guide-MACHINE" for another machine, in the build tree.
std::string BuiltGuide();
