// Pipe mode: the line format (margin, the screen's glyphs in UTF-8 or as
// ASCII stand-ins, no emphasis marks, no "~", a line feed), the whole
// manuscript on a descriptor, the refusal for a manuscript that may not be
// sent to a file, and write errors.
#include "output/pipe_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/output/output_fixture.h"

namespace {

// A pipe's read end drained after the writer is done.
std::string Drain(int fd) {
  std::string bytes;
  char chunk[4096];
  ssize_t got;
  while ((got = read(fd, chunk, sizeof chunk)) > 0) bytes.append(chunk, static_cast<size_t>(got));
  return bytes;
}

struct ShownLineCase {
  const char* what;
  unsigned margin;
  std::string text;
  std::string utf8;   // the line written in a UTF-8 locale
  std::string ascii;  // and in any other
};

const ShownLineCase kShownLineCases[] = {
    {"plain text", 0, "Plain words", "Plain words\n", "Plain words\n"},
    {"margin in front", 3, "Text", "   Text\n", "   Text\n"},
    {"empty line with a margin", 2, "", "  \n", "  \n"},
    {"empty line without one", 0, "", "\n", "\n"},
    {"hidden tilde", 0, "no~where~", "nowhere\n", "nowhere\n"},
    {"attribute codes", 1,
     "a \x06"
     "bold\x05 and \x10"
     "italic\x11 \x03u\x04",
     " a bold and italic u\n", " a bold and italic u\n"},
    {"double box", 0, "\xC9\xCD\xBB\xBA\xC8\xBC", "╔═╗║╚╝\n", "+=+|++\n"},
    {"accented letters", 0, "caf\x82 \x94l", "café öl\n", "cafe ol\n"},
    {"screen glyphs of low bytes", 0, "\x01\x15\x18", "☺§↑\n", "oS^\n"},
    {"blank glyphs", 0, std::string("\x00\xFF", 2), " \u00A0\n", "  \n"},
    {"longer plain forms", 0, "\xAB \x1A \xE1 \xF3", "½ → ß ≤\n", "1/2 -> ss <=\n"},
};

TEST(PipeLineFormat, EachLineAsThePageShowsItEndedByALineFeed) {
  const PipeGlyphs utf8 = PipeGlyphsFor(true), ascii = PipeGlyphsFor(false);
  for (const ShownLineCase& c : kShownLineCases) {
    SCOPED_TRACE(c.what);
    CountedString text;
    for (char b : c.text) AppendChar(text, static_cast<uint8_t>(b));
    std::string inUtf8 = "kept ", inAscii;
    AppendShownLine(c.margin, text, utf8, inUtf8);
    AppendShownLine(c.margin, text, ascii, inAscii);
    EXPECT_EQ(inUtf8, "kept " + c.utf8);
    EXPECT_EQ(inAscii, c.ascii);
  }
}

class PipeOutputTest : public OutputTest {
 protected:
  // Runs pipe mode into a file; the file's bytes and the message text.
  int Run(std::string& output, std::string& message, bool utf8 = true) {
    const int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int messages[2];
    EXPECT_EQ(pipe(messages), 0);
    const int status = SendManuscriptToStream(out, utf8, messages[1]);
    close(out);
    close(messages[1]);
    message = Drain(messages[0]);
    close(messages[0]);
    output = FileBytes("out.txt");
    return status;
  }
};

// Every line, from the first on (no opening empty lines), with tabs as the
// blanks the page shows; in both kinds of locale.
TEST_F(PipeOutputTest, WritesTheWholeManuscriptAsThePageShowsIt) {
  TestManuscript manuscript = NumberedLines(300);  // well over one block
  manuscript.leftMargin = 2;
  manuscript.lines[0] =
      "\x06"
      "Title\x05 ~\xCD\xCD";
  manuscript.lines[1] = "";
  manuscript.lines[2] = "Tab\there";
  BindTestImage(manuscript);
  std::string rest;
  for (unsigned n = 4; n <= 300; ++n) rest += "  Line " + std::to_string(n) + "\n";

  for (bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8 ? "UTF-8" : "ASCII");
    std::string output, message;
    EXPECT_EQ(Run(output, message, utf8), 0);
    EXPECT_EQ(output,
              std::string("  Title ") + (utf8 ? "══" : "==") + "\n  \n  Tab        here\n" + rest);
    EXPECT_EQ(message, "");
  }
}

// The book's own glyphs are their characters in UTF-8 and their plain forms
// elsewhere; a book that shows its tildes keeps every one.
TEST_F(PipeOutputTest, TheBooksOwnGlyphsAndShownTildes) {
  TestManuscript manuscript = NumberedLines(1);
  manuscript.lines[0] = "\x01 ~/x \x02 \x07";
  BindTestImage(manuscript);
  BookProperties& book = TheManuscript().properties;
  book.tildesShown = true;
  book.glyphs[1] = {U'ń', 'n', {'n'}};
  book.glyphs[2] = {U'©', '?', {'(', 'C', ')'}};
  for (bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8 ? "UTF-8" : "ASCII");
    std::string output, message;
    EXPECT_EQ(Run(output, message, utf8), 0);
    EXPECT_EQ(output, utf8 ? "ń ~/x © •\n" : "n ~/x (C) .\n");
  }
}

TEST_F(PipeOutputTest, OnlyManuscriptsThatMayBeSentToAFile) {
  for (uint8_t permissions = 0; permissions <= 3; ++permissions) {
    TestManuscript manuscript = NumberedLines(2);
    manuscript.outputPermissions = permissions;
    BindTestImage(manuscript);
    std::string output, message;
    const bool allowed = permissions >= 2;
    EXPECT_EQ(Run(output, message), allowed ? 0 : 1) << int(permissions);
    EXPECT_EQ(output.empty(), !allowed) << int(permissions);
    EXPECT_EQ(message.find("cannot be sent to a file") != std::string::npos, !allowed);
  }
}

// Runs pipe mode into `fd`; the message text.
std::string MessageOfSendingTo(int fd, int& status) {
  int messages[2];
  EXPECT_EQ(pipe(messages), 0);
  status = SendManuscriptToStream(fd, true, messages[1]);
  close(messages[1]);
  std::string message = Drain(messages[0]);
  close(messages[0]);
  return message;
}

// A pipe whose reader has gone took all it wanted: a failure status, but no
// message (as for `book | head`).
TEST_F(PipeOutputTest, ClosedPipeEndsWithAFailureStatusQuietly) {
  BindTestImage(NumberedLines(2000));
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  int status = 0;
  EXPECT_EQ(MessageOfSendingTo(ends[1], status), "");
  EXPECT_EQ(status, 1);
  close(ends[1]);
}

// Any other failed write cut the text short: one line naming the error.
TEST_F(PipeOutputTest, FullDeviceEndsWithAFailureStatusAndTheError) {
  BindTestImage(NumberedLines(3));  // all of it in the last block
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  int status = 0;
  EXPECT_EQ(MessageOfSendingTo(full, status),
            "reader: cannot write the text to standard output: No space left on device\n");
  EXPECT_EQ(status, 1);
  close(full);
}

}  // namespace
