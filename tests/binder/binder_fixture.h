// Shared pieces of the binder tests: the folders CTest names, a scratch
// folder per test, whole-file reads and writes, and running the binder's
// commands in-process or as the built program.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "binder/bind_statistics.h"
#include "binder/book_table.h"
#include "binder/bound_source.h"
#include "binder/diagnostics.h"
#include "binder/reader_machine.h"
#include "manuscript/manuscript_image.h"

std::filesystem::path SourceDir();  // READER_SOURCE_DIR
std::filesystem::path BinaryDir();  // READER_BINARY_DIR
std::filesystem::path CorpusDir();  // the public-domain books in corpus/

std::string ReadText(const std::filesystem::path& path);
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteText(const std::filesystem::path& path, const std::string& text);

struct BinderResult {
  int status = -1;
  std::string out;
  std::string err;
};

// The stub built for `machine`: the reader beside the binder for its own
// machine, bin/MACHINE/reader for the others (present when cross-built).
std::filesystem::path BuiltStub(const ReaderMachine& machine);

// RunBinder on the arguments, with the built stubs as the default readers.
BinderResult RunInProcess(const std::vector<std::string>& args);

// The built binder program, run through the shell with its output captured.
BinderResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args);

// A source parsed and laid out, with every message formatted as "src:L:C: ...".
struct BindOutcome {
  BoundSource source;
  std::unique_ptr<ManuscriptImage> image = std::make_unique<ManuscriptImage>();
  BookTable table;  // the table the image is stored with
  BindStatistics statistics;
  Diagnostics diagnostics;
  bool written = false;
  std::string messages;  // FormatDiagnostics("src", ...)

  ManuscriptHeader header() { return HeaderOf(*image); }
};
// With the built-in table, as a bare image is stored; with TableRequest::kBook
// as a bound reader carries it (a table trained for the book when it stores
// the book in fewer bytes).
BindOutcome BindText(const std::string& text, TableRequest request = TableRequest::kBuiltIn);
// The same for a Markdown source.
BindOutcome BindMarkdown(const std::string& text, TableRequest request = TableRequest::kBuiltIn);

// `lines` lines of 60 random letters, the same for every call: the built-in
// table stores them in about 0.92 of their bytes, a book's own in about 0.81.
std::string RandomLetters(int lines);

// A fresh empty folder for one test, removed afterwards.
class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::filesystem::path dir;
};
