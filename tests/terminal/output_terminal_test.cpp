// The output commands end to end: a reader bound by the binder with its
// printer pointing at a file of the test's own, run on a pseudo-terminal;
// P prints an HP job into that file and T writes a text file, and both files
// must hold exactly the expected bytes. With its output on a pipe the same
// reader writes the whole manuscript there instead of starting a screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "harness/bound_reader.h"
#include "harness/built_program.h"
#include "harness/pty_program.h"
#include "harness/reader_dialogues.h"

namespace {

namespace fs = std::filesystem;

// Two columns of margin, emphasis, a tab and a plain line.
constexpr char kSource[] =
    "@title Output check\n"
    "@margin 2\n"
    "@output both\n"
    "Plain line\n"
    "A {b}bold{/b} word\n"
    "Tab\there\n";

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string LineEnds(unsigned count) {
  std::string ends;
  for (unsigned i = 0; i < count; ++i) ends += "\r\n";
  return ends;
}

class OutputTerminalTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "out_e2e_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    std::ofstream(folder_ / "book.txt", std::ios::binary) << kSource;
    std::ofstream(printerFile(), std::ios::binary) << "";  // the reader never creates it
    ASSERT_EQ(RunProgram(BinderCommand({(folder_ / "book.txt").string(), "-o", readerPath(),
                                        "--printer", printerFile().string()})),
              0);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  std::string readerPath() const { return (folder_ / "book").string(); }
  fs::path printerFile() const { return folder_ / "printer.out"; }
  fs::path sentFile() const { return folder_ / "sent.txt"; }

  // Waits, pumping the terminal, until the file has at least `size` bytes.
  static bool WaitForFileSize(PtyProgram& reader, const fs::path& path, size_t size) {
    return reader.WaitUntil([&](const VtermScreen&) {
      std::error_code error;
      return fs::exists(path, error) && fs::file_size(path, error) >= size;
    });
  }

  fs::path folder_;
};

TEST_F(OutputTerminalTest, PrintsAnHpJobIntoTheBoundPrinterFile) {
  const std::string expected = "\x1b&l66P" + std::string(72, ' ') + "1." + LineEnds(6) +
                               "  Plain line\r\n"
                               "  A \x1b(s5Bbold\x1b(s0B word\r\n"
                               "  Tab        here\r\n" +
                               LineEnds(57);
  PtyProgram reader({readerPath()});
  ASSERT_TRUE(reader.WaitForText("Plain line"));

  ASSERT_EQ(PrintWholeManuscript(reader, 'h', 'n'), "");
  ASSERT_TRUE(WaitForFileSize(reader, printerFile(), expected.size()));
  reader.WaitQuiet();

  EXPECT_EQ(FileBytes(printerFile()), expected);
  reader.Type("q");
  EXPECT_EQ(reader.WaitForExit(), 0);
}

TEST_F(OutputTerminalTest, SendsTheManuscriptToATypedFile) {
  const std::string expected =
      "\r\n\r\n"
      "  Plain line\r\n"
      "  A <bold> word\r\n"
      "  Tab        here\r\n";
  PtyProgram reader({readerPath()});
  ASSERT_TRUE(reader.WaitForText("Plain line"));

  reader.Type("t");
  ASSERT_TRUE(reader.WaitForText("<W>hole manuscript"));
  reader.Type("w");
  ASSERT_TRUE(reader.WaitForText("Filename to send to:"));
  reader.Type(sentFile().string());
  reader.Type(xterm::kEnter);
  ASSERT_TRUE(WaitForFileSize(reader, sentFile(), expected.size()));
  reader.WaitQuiet();

  EXPECT_EQ(FileBytes(sentFile()), expected);
  reader.Type("q");
  EXPECT_EQ(reader.WaitForExit(), 0);
}

// T to the reader's own terminal, by any of its names, is refused with the
// message of a file that cannot be created: the text's bytes (here ESC and
// BEL, which would set the window's title) never reach the terminal raw.
TEST_F(OutputTerminalTest, SendingToTheTerminalItselfIsRefused) {
  std::ofstream(folder_ / "escape.txt", std::ios::binary)
      << "@title Escape\n@output file\nBefore {x1B}]0;PWNED{x07} after\n";
  const std::string book = (folder_ / "escape").string();
  ASSERT_EQ(RunProgram(BinderCommand({(folder_ / "escape.txt").string(), "-o", book})), 0);
  PtyProgram reader({book});
  ASSERT_TRUE(reader.WaitForText("PWNED"));
  for (const std::string name : {"/dev/tty", "/dev/stdout", "/proc/self/fd/1"}) {
    reader.Type("t");
    ASSERT_TRUE(reader.WaitForText("<W>hole manuscript")) << name;
    reader.Type("w");
    ASSERT_TRUE(reader.WaitForText("Filename to send to:")) << name;
    reader.Type(name);
    reader.Type(xterm::kEnter);
    ASSERT_TRUE(reader.WaitForText("Cannot create " + name + ".  Press Esc.")) << name;
    reader.Type(xterm::kEsc);
    ASSERT_TRUE(reader.WaitUntil([](const VtermScreen& screen) {
      return screen.RowText(25).rfind(" L:", 0) == 0;
    })) << name;
  }
  EXPECT_EQ(reader.output().find("\x1b]0;PWNED"), std::string::npos);
  reader.Type("q");
  EXPECT_EQ(reader.WaitForExit(), 0);
}

TEST_F(OutputTerminalTest, OutputOnAPipeIsTheWholeManuscript) {
  PtyProgram reader({readerPath()}, {.outputToPipe = true});
  EXPECT_EQ(reader.WaitForExit(), 0);
  EXPECT_EQ(reader.PipedOutput(),
            "  Plain line\n"
            "  A bold word\n"
            "  Tab        here\n");
}

// The pipe text shows the screen's glyphs: in UTF-8 where the locale names
// it (installed or not), as the ASCII stand-ins elsewhere.
TEST_F(OutputTerminalTest, OutputOnAPipeIsInTheLocalesCharacters) {
  std::ofstream(folder_ / "glyphs.txt", std::ios::binary)
      << "@title Glyphs\n@output file\nCafé ┌─┐ naïve\n";
  const std::string book = (folder_ / "glyphs").string();
  ASSERT_EQ(RunProgram(BinderCommand({(folder_ / "glyphs.txt").string(), "-o", book})), 0);
  const struct {
    const char* lcAll;
    const char* lang;
    const char* expected;
  } cases[] = {
      {"", "xx_YY.UTF-8", "Café ┌─┐ naïve\n"},
      {"C.UTF-8", "C", "Café ┌─┐ naïve\n"},
      {"C", "en_US.UTF-8", "Cafe +-+ naive\n"},
      {"", "", "Cafe +-+ naive\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("LC_ALL=") + c.lcAll + " LANG=" + c.lang);
    PtyProgram reader({book}, {.environment = {std::string("LC_ALL=") + c.lcAll,
                                               "LC_CTYPE=", std::string("LANG=") + c.lang},
                               .outputToPipe = true});
    EXPECT_EQ(reader.WaitForExit(), 0);
    EXPECT_EQ(reader.PipedOutput(), c.expected);
  }
}

}  // namespace
