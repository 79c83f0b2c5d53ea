// Writes the binder source of the largest manuscript a reader holds, made of
// the words of a text file, for the comparison script to bind.
//
//   maximal_source TEXT_FILE > maximal.src
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "bench/support/maximal_manuscript.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: maximal_source TEXT_FILE\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "maximal_source: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    std::cout << MaximalManuscriptSource(text.str());
  } catch (const std::exception& failure) {
    std::cerr << "maximal_source: " << failure.what() << "\n";
    return 1;
  }
  return 0;
}
