// The binder's command line: what to do, on which files.
//   binder SOURCE -o OUTPUT [--for MACHINE|all] [--reader PATH] [--printer PATH]
//          [--table KIND] [--image FILE] [SOURCE OPTIONS]
//   binder SOURCE --image FILE [SOURCE OPTIONS]
//   binder --extract FILE [-o SOURCE]
//   binder --check SOURCE [--table KIND] [SOURCE OPTIONS]
// SOURCE OPTIONS (binder/source_options.h): --from, --width, --wrap,
// --transliterate and the book settings --title, --margin, ... SOURCE "-" is
// standard input. KIND (--table) is book or builtin.
//   binder --help | --version
#pragma once

#include <span>
#include <string>

#include "binder/book_table.h"
#include "binder/source_options.h"

enum class BinderAction { kBind, kCheck, kExtract, kHelp, kVersion };

struct BinderOptions {
  BinderAction action = BinderAction::kBind;
  std::string input;        // SOURCE, or the FILE to extract from
  std::string output;       // -o: a bound reader, or the extracted source
  std::string imageOutput;  // --image: the raw image
  std::string readerPath;   // --reader; empty: the reader beside the binder
  // --for: a machine's name (binder/reader_machine.h) or "all"; empty: the
  // machine of --reader, or else the binder's own.
  std::string forMachine;
  std::string printerPath;  // --printer; empty: the default device
  SourceOptions source;     // how SOURCE is read
  std::string table;        // --table: "book" or "builtin"; empty: not given
  // The fragment table asked for: a table trained for the book unless
  // --table builtin. A bare image (--image) is always stored with the
  // built-in table, since it has nowhere to carry one.
  TableRequest tableRequest = TableRequest::kBook;
};

// Reads the arguments after the program name. Returns false with a message
// in `error` when they do not make one of the forms above.
bool ParseCommandLine(std::span<const std::string> args, BinderOptions& options,
                      std::string& error);

// The text of --help.
std::string UsageText();
