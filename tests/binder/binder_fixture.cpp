// The binder tests' shared helpers.
#include "tests/binder/binder_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "binder/binder_run.h"
#include "binder/book_source.h"
#include "binder/image_writer.h"
#include "binder/markdown_reader.h"
#include "binder/source_parser.h"

namespace fs = std::filesystem;

namespace {

// Gives the binder tests their paths, whole-file reads and writes, and three ways to exercise the
// binder: calling RunBinder with string streams, running a built program through the shell, and
// binding text straight to an image in memory. The paths start from two environment variables; an
// unset one throws, as does a file that cannot be opened. ScratchFolder brackets a test with a
// folder made in SetUp and removed in TearDown.
fs::path FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) throw std::runtime_error(std::string(name) + " is not set (run via ctest)");
  return value;
}

// Between single quotes the shell interprets nothing, so only the quote itself needs care: it
// closes the string, adds an escaped quote and opens the string again. The argument it's becomes
// 'it'\''s'.
std::string ShellQuoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

fs::path SourceDir() {
  return FromEnvironment("READER_SOURCE_DIR");
}
fs::path BinaryDir() {
  return FromEnvironment("READER_BINARY_DIR");
}
fs::path CorpusDir() {
  return SourceDir() / "corpus";
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::string text = ReadText(path);
  return {text.begin(), text.end()};
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::filesystem::path BuiltStub(const ReaderMachine& machine) {
  // Compares addresses, not names: a copy of the binder's own machine would be looked up in the
  // folder of the cross-built readers.
  if (&machine == BinderMachine()) return BinaryDir() / "bin" / "reader";
  return BinaryDir() / "bin" / machine.name / machine.program;
}

BinderResult RunInProcess(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  BinderResult result;
  result.status = RunBinder(
      args, [](const ReaderMachine& machine) { return BuiltStub(machine).string(); }, out, err);
  result.out = out.str();
  result.err = err.str();
  return result;
}

BinderResult RunProgram(const fs::path& program, const std::vector<std::string>& args) {
  // popen captures one stream only, so stderr goes to a file. The process id in its name keeps
  // test processes running at the same time apart.
  fs::path errFile = fs::temp_directory_path() / ("binder-test-err-" + std::to_string(getpid()));
  std::string command = ShellQuoted(program.string());
  for (const std::string& a : args) command += " " + ShellQuoted(a);
  command += " 2>" + ShellQuoted(errFile.string());
  BinderResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  int status = pclose(pipe);
  // A status of -1 means the shell did not exit normally, for example because a signal ended it.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // pclose has waited for the command to end, so the error file is complete by now.
  result.err = ReadText(errFile);
  fs::remove(errFile);
  return result;
}

BindOutcome BindText(const std::string& text, TableRequest request) {
  BindOutcome outcome;
  outcome.source = ReadBookSource(text, SourceKind::kNative, {}, outcome.diagnostics);
  outcome.written = WriteBookImage(outcome.source, request, *outcome.image, outcome.table,
                                   outcome.statistics, outcome.diagnostics);
  // Formatted last, because reading and writing both add to the same diagnostics. The image is
  // written even after errors in reading, so callers look at `written` and `messages`.
  outcome.messages = FormatDiagnostics("src", outcome.diagnostics);
  return outcome;
}

BindOutcome BindMarkdown(const std::string& text, TableRequest request) {
  BindOutcome outcome;
  outcome.source = ReadBookSource(text, SourceKind::kMarkdown, {}, outcome.diagnostics);
  outcome.written = WriteBookImage(outcome.source, request, *outcome.image, outcome.table,
                                   outcome.statistics, outcome.diagnostics);
  outcome.messages = FormatDiagnostics("src", outcome.diagnostics);
  return outcome;
}

void ScratchFolder::SetUp() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "-" + info->name();
  for (char& c : name) {
    // Parameterized tests have slashes in their names, as in Places/HtmlFaults. Left in, they
    // would make nested folders, of which TearDown would remove only the innermost.
    if (c == '/') c = '_';
  }
  dir = fs::temp_directory_path() / ("binder-test-" + name + "-" + std::to_string(getpid()));
  // Clears what an earlier run with the same process id may have left behind.
  fs::remove_all(dir);
  fs::create_directories(dir);
}

void ScratchFolder::TearDown() {
  fs::remove_all(dir);
}

std::string RandomLetters(int lines) {
  // The fixed seed makes each call give the same text, though another standard library may map it
  // to other letters. Each line is 61 bytes with its line end.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> letter('a', 'z');
  std::string text;
  for (int line = 0; line < lines; ++line) {
    for (int k = 0; k < 60; ++k) text += static_cast<char>(letter(random));
    text += "\n";
  }
  return text;
}
