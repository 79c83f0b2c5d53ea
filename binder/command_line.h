// The binder's command line: what to do, on which files.
//   binder SOURCE -o OUTPUT [--reader PATH] [--printer PATH] [--image FILE] [SOURCE OPTIONS]
//   binder SOURCE --image FILE [SOURCE OPTIONS]
//   binder --extract FILE [-o SOURCE]
//   binder --check SOURCE [SOURCE OPTIONS]
// SOURCE OPTIONS (binder/source_options.h): --from, --width, --wrap,
// --transliterate and the book settings --title, --margin, ... SOURCE "-" is
// standard input.
//   binder --help | --version
#pragma once

#include <span>
#include <string>

#include "binder/source_options.h"

enum class BinderAction { kBind, kCheck, kExtract, kHelp, kVersion };

struct BinderOptions {
  BinderAction action = BinderAction::kBind;
  std::string input;        // SOURCE, or the FILE to extract from
  std::string output;       // -o: a bound reader, or the extracted source
  std::string imageOutput;  // --image: the raw image
  std::string readerPath;   // --reader; empty: the reader beside the binder
  std::string printerPath;  // --printer; empty: the default device
  SourceOptions source;     // how SOURCE is read
};

// Reads the arguments after the program name. Returns false with a message
// in `error` when they do not make one of the forms above.
bool ParseCommandLine(std::span<const std::string> args, BinderOptions& options,
                      std::string& error);

// The text of --help.
std::string UsageText();
