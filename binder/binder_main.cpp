// The binder program: turns an author's source text into a reader with the
// manuscript bound in, or into a raw image, and back again.
#include <unistd.h>

#include <climits>
#include <iostream>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "binder/binder_run.h"
#include "binder/reader_machine.h"

namespace {

// Where the installed reader stub lies, seen from the installed binder's folder.
#ifndef BINDER_STUB_FROM_BINDIR
#define BINDER_STUB_FROM_BINDIR "../libexec/bound-reader"
#endif

std::string BinderFolder(const char* argv0) {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string(argv0);
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The reader the binder copies by default for `machine`: the stub installed
// with it under the same prefix or, in the build tree, the one in the
// binder's own folder. Installed, each machine's stub is in a folder named
// after it; an installation older than that holds the binder's own
// machine's stub bare in bound-reader/. In the build tree the binder's own
// machine's reader stands beside it, the others' in their folders. The
// installed stub comes first, because the installed bin/reader beside the
// binder is the guide, not a bare reader.
std::string DefaultReader(const std::string& folder, const ReaderMachine& machine) {
  const bool own = &machine == BinderMachine();
  const std::string installed = folder + "/" BINDER_STUB_FROM_BINDIR "/";
  std::vector<std::string> candidates = {installed + machine.name + "/" + machine.program};
  if (own) candidates.push_back(installed + "reader");
  candidates.push_back(folder + "/" + machine.name + "/" + machine.program);
  if (own) candidates.push_back(folder + "/reader");
  for (const std::string& candidate : candidates) {
    if (access(candidate.c_str(), F_OK) == 0) return candidate;
  }
  return candidates.back();
}

}  // namespace

int main(int argc, char** argv) {
  // RunBinder turns what its commands throw into messages; this catches what
  // reading the command line itself might.
  try {
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string folder = BinderFolder(argv[0]);
    auto defaultReader = [&folder](const ReaderMachine& machine) {
      return DefaultReader(folder, machine);
    };
    return RunBinder(args, defaultReader, std::cout, std::cerr);
  } catch (const std::bad_alloc&) {
    std::cerr << BinderMessage("out of memory");
  } catch (const std::exception& exception) {
    std::cerr << BinderMessage(std::string("internal error: ") + exception.what());
  }
  return kExitBadInput;
}
