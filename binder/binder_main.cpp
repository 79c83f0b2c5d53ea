// The binder program: turns an author's source text into a reader with the
// manuscript bound in, or into a raw image, and back again.
#include <unistd.h>

#include <climits>
#include <iostream>
#include <string>
#include <vector>

#include "binder/binder_run.h"

namespace {

// The reader the binder copies by default: the one in the binder's own folder.
std::string ReaderBesideBinder(const char* argv0) {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string(argv0);
  size_t slash = path.rfind('/');
  return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/reader";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return RunBinder(args, ReaderBesideBinder(argv[0]), std::cout, std::cerr);
}
