// Every character an author wrote, end to end: Markdown books bound by the
// built binder, read back through the pipe in C.UTF-8 and in the C locale
// and shown on the emulated terminal in both; a T file and a printer job of
// one of them hold the stand-ins, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "harness/bound_reader.h"
#include "harness/pty_program.h"
#include "harness/reader_dialogues.h"
#include "harness/xterm_keys.h"

namespace {

namespace fs = std::filesystem;

struct GlyphBook {
  const char* name;
  std::string markdown;
  std::string utf8;      // the line in the pipe in C.UTF-8 and on a UTF-8 terminal
  std::string terminal;  // on a terminal in the C locale
  std::string pipe;      // in the pipe in the C locale
};

// The ellipsis is one of the typographic characters stored as their plain
// form ("..."); every other character travels as itself or has a stand-in.
const GlyphBook kBooks[] = {
    {"latin", "Łódź, Győr, Beşiktaş and Poznań.\n", "Łódź, Győr, Beşiktaş and Poznań.",
     "Lodz, Gyor, Besiktas and Poznan.", "Lodz, Gyor, Besiktas and Poznan."},
    {"symbols", "© ® ™ → ✔ ⚠ …\n", "© ® ™ → ✔ ⚠ ...", "? ? ? > ? ? ...", "(C) (R) (TM) -> ? ? ..."},
    {"cyrillic", "Съешь же ещё этих мягких французских булок.\n",
     "Съешь же ещё этих мягких французских булок.", "????? ?? ??? ???? ?????? ??????????? ?????.",
     "????? ?? ??? ???? ?????? ??????????? ?????."},
    {"emoji", "Tip 💡 and 😬 here.\n", "Tip ? and ? here.", "Tip ? and ? here.", "Tip ? and ? here."},
    {"tildes", "```\ncd ~/src && ls ~\nnpm i foo@~1.0.9\n```\n", "cd ~/src && ls ~",
     "cd ~/src && ls ~", "cd ~/src && ls ~"},
};

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class BookGlyphsTerminal : public testing::Test {
 protected:
  std::string Bind(const GlyphBook& book, const std::vector<std::string>& options = {}) {
    std::vector<std::string> all = {"--from", "markdown"};
    all.insert(all.end(), options.begin(), options.end());
    return BindReader(folder_.path, book.name, book.markdown, all);
  }
  static std::string Piped(const std::string& reader, const char* locale) {
    PtyProgram program({reader}, {.environment = {std::string("LC_ALL=") + locale, "LANG="},
                                  .outputToPipe = true});
    EXPECT_EQ(program.WaitForExit(), 0);
    return program.PipedOutput();
  }
  ScratchFolder folder_{"glyphs"};
};

TEST_F(BookGlyphsTerminal, ThePipeGivesTheSourcesCharacters) {
  for (const GlyphBook& book : kBooks) {
    SCOPED_TRACE(book.name);
    const std::string reader = Bind(book);
    ASSERT_FALSE(reader.empty());
    const std::string utf8 = Piped(reader, "C.UTF-8");
    EXPECT_NE(utf8.find(book.utf8), std::string::npos) << utf8;
    const std::string plain = Piped(reader, "C");
    EXPECT_NE(plain.find(book.pipe), std::string::npos) << plain;
  }
  const std::string code = Piped(Bind(kBooks[4]), "C.UTF-8");
  EXPECT_NE(code.find("npm i foo@~1.0.9"), std::string::npos) << code;
}

TEST_F(BookGlyphsTerminal, TheTerminalShowsThemInUtf8AndTheStandInsElsewhere) {
  for (const GlyphBook& book : kBooks) {
    SCOPED_TRACE(book.name);
    const std::string reader = Bind(book);
    ASSERT_FALSE(reader.empty());
    for (bool utf8 : {true, false}) {
      SCOPED_TRACE(utf8 ? "UTF-8" : "C locale");
      PtyProgram program({reader},
                         {.environment = {utf8 ? "LC_ALL=C.UTF-8" : "LC_ALL=C", "LANG="}});
      EXPECT_TRUE(program.WaitForText(utf8 ? book.utf8 : book.terminal));
      program.Type("q");
      EXPECT_EQ(program.WaitForExit(), 0);
    }
  }
}

// A T file is code page 437: the book's own glyphs go in as their stand-ins,
// the code page's own glyphs as their bytes. The printer gets the same
// stand-ins, and the glyphs below 32 as plain characters, never a control
// code: the "←" of the text cannot start a printer command.
TEST_F(BookGlyphsTerminal, TheTFileAndThePrinterHoldTheStandIns) {
  const fs::path printer = folder_.path / "printer.out";
  std::ofstream(printer) << "";
  const GlyphBook book = {"mixed", "Łódź © ✔ ←]0;x• ~/a\n", "", "", ""};
  const std::string reader = Bind(book, {"--printer", printer.string()});
  ASSERT_FALSE(reader.empty());
  const std::string line =
      "L\xA2"
      "dz ? ? \x1B]0;x\x07 ~/a\r\n";
  const fs::path sent = folder_.path / "sent.txt";
  {
    PtyProgram program({reader});
    ASSERT_TRUE(program.WaitForText("Łódź"));
    program.Type("t");
    ASSERT_TRUE(program.WaitForText("<W>hole manuscript"));
    program.Type("w");
    ASSERT_TRUE(program.WaitForText("Filename to send to:"));
    program.Type(sent.string());
    program.Type(xterm::kEnter);
    ASSERT_TRUE(program.WaitUntil(
        [&](const VtermScreen&) { return FileBytes(sent).size() >= 4 + line.size(); }));
    program.WaitQuiet();
    EXPECT_EQ(FileBytes(sent), "\r\n\r\n" + line);

    ASSERT_EQ(PrintWholeManuscript(program, 'e', 'n'), "");
    ASSERT_TRUE(program.WaitUntil(
        [&](const VtermScreen&) { return FileBytes(printer).find("~/a") != std::string::npos; }));
    program.WaitQuiet();
    program.Type("q");
    EXPECT_EQ(program.WaitForExit(), 0);
  }
  const std::string printed = FileBytes(printer);
  EXPECT_NE(printed.find("L\xA2"
                         "dz ? ? <]0;x. ~/a\r\n"),
            std::string::npos)
      << printed;
  // Past the page-length command at its start, the job holds the ESC of no
  // text: an Epson job's commands here are only that one.
  EXPECT_EQ(printed.find('\x1B', 1), std::string::npos);
  EXPECT_EQ(printed.find('\x07'), std::string::npos);
}

}  // namespace
