// The books the soak reads: the guide, and readers the binder makes from
// sources written here, with menus of every size (none, two titles, one to
// three columns), a book of the most lines a reader holds, each output
// offer, and printers that are a scratch file, a FIFO nobody opens, a path
// that does not exist, or (when asked for) a FIFO that is open but never read.
#pragma once

#include <string>
#include <vector>

struct SoakBook {
  std::string name;
  std::string path;             // the bound reader
  bool stalledPrinter = false;  // prints into the FIFO that is never read
};

struct SoakBookPlaces {
  std::string buildDir;  // holds bin/binder and the bound guide
  std::string folder;    // where sources, readers and printer files go
};

// Writes the sources and binds them, the stalled-printer books too. False, with the reason in
// `error`, when the binder refuses one.
bool MakeSoakBooks(const SoakBookPlaces& places, std::vector<SoakBook>& books, std::string& error);

// The FIFO of the stalled printer, which the soak holds open for reading and
// never reads.
std::string StalledPrinterPath(const SoakBookPlaces& places);
// The scratch file the printing books print into.
std::string PrinterFilePath(const SoakBookPlaces& places);
