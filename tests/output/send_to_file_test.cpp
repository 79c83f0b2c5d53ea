// Sending to a file: the bytes of the file, the name prompt and its memory,
// the overwrite question, Esc while sending, and the failures; and FIFOs that
// nobody reads, that take nothing, and that are read along.
#include "output/send_to_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "console/program_end.h"
#include "output/output_state.h"
#include "tests/output/output_fixture.h"
#include "tests/support/grid_dump.h"
#include "tests/support/stalled_fifo.h"
#include "viewer/display/bottom_row.h"
#include "viewer/display/line_range.h"
#include "viewer/display/viewer_state.h"

namespace {

namespace fs = std::filesystem;

// Lines "Line 1" ... "Line n" as the file holds them, without a margin.
std::string NumberedFile(unsigned count) {
  // A sent file begins with two empty lines, which are there even when the range holds no line.
  std::string bytes = "\r\n\r\n";
  for (unsigned n = 1; n <= count; ++n) bytes += "Line " + std::to_string(n) + "\r\n";
  return bytes;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  // The stream is a temporary that closes at the end of the statement, so the bytes are in the
  // file when the function returns. Binary mode keeps the line ends as given.
  std::ofstream(path, std::ios::binary) << bytes;
}

class SendToFileTest : public OutputTest {
 protected:
  // Queues the range answer, the typed name and Enter.
  void QueueSend(char range, const std::string& name) {
    edge.Key(static_cast<uint8_t>(range)).Type(name).Key(key::kEnter);
  }
};

TEST_F(SendToFileTest, WritesMarginMarksAndLineDrawingExactly) {
  TestManuscript manuscript;
  manuscript.leftMargin = 3;
  manuscript.lines = {
      "Plain",
      "a \x06"
      "bold\x05 and \x10it\x11 and \x03u\x04",
      "x~y\tz",
      "\xC9\xCD\xCD\xBB \xB3\xC4\xCC",
      "",
  };
  Start(manuscript);
  QueueSend('W', "out.txt");

  SendToFile();

  // Bold, italics and underline all become the same angle brackets. The tilde is dropped and the
  // tab becomes spaces, but line-drawing characters keep their codes, unlike on the printer. The
  // empty line still gets its three margin blanks.
  EXPECT_EQ(FileBytes("out.txt"),
            "\r\n\r\n"
            "   Plain\r\n"
            "   a <bold> and <it> and <u>\r\n"
            "   xy        z\r\n"
            "   \xC9\xCD\xCD\xBB \xB3\xC4\xCC\r\n"
            "   \r\n");
  EXPECT_EQ(edge.KeysLeft(), 0u);
}

TEST_F(SendToFileTest, LineWithoutMarginIsItsTextAlone) {
  TestManuscript manuscript;
  manuscript.lines = {"", "one"};
  Start(manuscript);
  QueueSend('W', "out.txt");
  SendToFile();
  // The third line end belongs to the empty manuscript line; the first two open the file.
  EXPECT_EQ(FileBytes("out.txt"), "\r\n\r\n\r\none\r\n");
}

TEST_F(SendToFileTest, MarginAndTextAreCutTo255Characters) {
  TestManuscript manuscript;
  manuscript.leftMargin = 10;
  manuscript.lines = {std::string(250, 'x')};
  Start(manuscript);
  QueueSend('W', "out.txt");
  SendToFile();
  // Margin and text together would be 260 characters. The cut at 255 leaves 10 blanks and 245 of
  // the 250 letters, and the line end is added beyond that limit.
  EXPECT_EQ(FileBytes("out.txt"),
            "\r\n\r\n" + std::string(10, ' ') + std::string(245, 'x') + "\r\n");
}

TEST_F(SendToFileTest, EmptyRangeGivesTheTwoEmptyLinesOnly) {
  Start(NumberedLines(30));
  SetTopLine(40);  // the window stands past the end: the screen holds no line
  QueueSend('C', "empty.txt");
  SendToFile();
  EXPECT_EQ(TheViewer().range.first, 40);
  EXPECT_EQ(TheViewer().range.last, 30);
  EXPECT_EQ(FileBytes("empty.txt"), "\r\n\r\n");
}

TEST_F(SendToFileTest, ProgressLineShowsTheNameInCapitalsAndCreatesItAsTyped) {
  Start(NumberedLines(3));
  const std::string statusRow = RowText(25);
  QueueSend('W', " Mixed.txt ");

  SendToFile();

  // The blanks typed around the name still show in the progress line, but the file is created
  // without them and in the typed case.
  EXPECT_TRUE(Showed(" . . . sending text to  MIXED.TXT  "));
  EXPECT_EQ(FileBytes(folder / "Mixed.txt"), NumberedFile(3));
  EXPECT_EQ(RowText(25), statusRow);
}

TEST_F(SendToFileTest, EscAtTheRangeQuestionAsksNothingMore) {
  Start(NumberedLines(3));
  edge.Key(key::kEsc);
  SendToFile();
  EXPECT_FALSE(Showed(" Filename to send to: "));
  EXPECT_TRUE(fs::is_empty(folder));
}

struct OverwriteCase {
  const char* name;
  uint8_t key;
  bool overwritten;
};

class OverwriteTest : public SendToFileTest, public testing::WithParamInterface<OverwriteCase> {};

TEST_P(OverwriteTest, AnswerDecidesWhetherTheFileIsReplaced) {
  const OverwriteCase& c = GetParam();
  WriteFile("book.txt", "old content");
  Start(NumberedLines(2));
  QueueSend('W', "book.txt");
  // The extended key and the q are no answers; the question must stay open until the case's own
  // key comes.
  edge.Key(key::kF1, true).Key('q').Key(c.key);

  SendToFile();

  EXPECT_EQ(FileBytes("book.txt"), c.overwritten ? NumberedFile(2) : "old content");
  EXPECT_EQ(edge.KeysLeft(), 0u);
}

// Enter takes the offered yes, while Esc counts as a no and leaves the old content untouched.
INSTANTIATE_TEST_SUITE_P(
    Answers, OverwriteTest,
    testing::Values(OverwriteCase{"Yes", 'y', true}, OverwriteCase{"Enter", key::kEnter, true},
                    OverwriteCase{"No", 'n', false}, OverwriteCase{"Esc", key::kEsc, false}),
    [](const testing::TestParamInfo<OverwriteCase>& param_info) { return param_info.param.name; });

TEST_F(SendToFileTest, OverwriteQuestionWaitsOnItsDefault) {
  WriteFile("book.txt", "old");
  Start(NumberedLines(2));
  QueueSend('W', "book.txt");
  edge.Key('N');

  SendToFile();

  const std::string question = " File already exists, Overwrite? (Y/N) Y ";
  // This must hold first, because the loop below would pass without checking anything if the
  // question had never been shown.
  ASSERT_TRUE(Showed(question));
  for (const BottomRowFrame& frame : edge.frames) {
    if (frame.text.rfind(question, 0) != 0) continue;
    // The offered Y is the 40th character, counting columns from 1.
    EXPECT_EQ(frame.cursorColumn, 40);
    EXPECT_TRUE(frame.cursorVisible);
  }
}

TEST_F(SendToFileTest, NoQuestionForANewFile) {
  Start(NumberedLines(2));
  QueueSend('W', "new.txt");
  SendToFile();
  EXPECT_FALSE(Showed(" File already exists"));
  EXPECT_EQ(FileBytes("new.txt"), NumberedFile(2));
}

TEST_F(SendToFileTest, EscWhileSendingDeletesEvenAnOverwrittenFile) {
  WriteFile("book.txt", "old content");
  Start(NumberedLines(500));
  QueueSend('W', "book.txt");
  // The Y is used up by the overwrite question. The Esc then shows after twenty key tests, well
  // before the 500 lines are through.
  edge.Key('Y').KeyAfterPolls(key::kEsc, false, 20);

  SendToFile();

  // A cancelled send removes the file as a whole. The old content was given up with the Y and does
  // not come back.
  EXPECT_FALSE(fs::exists("book.txt"));
  EXPECT_EQ(edge.KeysLeft(), 0u);
  EXPECT_EQ(RowText(2).substr(0, 6), "Line 1");
}

TEST_F(SendToFileTest, OtherKeysWhileSendingAreReadAndIgnored) {
  Start(NumberedLines(50));
  QueueSend('W', "book.txt");
  edge.KeyAfterPolls('x', false, 5).KeyAfterPolls('q', false, 5);

  SendToFile();

  EXPECT_EQ(FileBytes("book.txt"), NumberedFile(50));
  EXPECT_EQ(edge.KeysLeft(), 0u);
}

struct WriteErrorCase {
  const char* name;
  // Three lines make 28 bytes with the opening line ends and stay in the buffer until the end, so
  // the error appears with the final write. 400 lines fill several blocks and meet it while lines
  // are still being sent.
  unsigned lineCount;  // small: the failure comes with the last block
};

class WriteErrorTest : public SendToFileTest, public testing::WithParamInterface<WriteErrorCase> {};

TEST_P(WriteErrorTest, FullDeviceShowsFileWriteError) {
  // Through a link of the test's own, so that nothing can touch the device node.
  fs::create_symlink("/dev/full", "full");
  Start(NumberedLines(GetParam().lineCount));
  QueueSend('W', "full");
  // Keys held back from the sending loop, so that only the message reads them.
  constexpr unsigned kNeverDuringSending = 1000000;
  // The link counts as an existing file, so the Y is needed first. The message then ignores the x
  // and closes on Esc.
  edge.Key('Y').KeyAfterPolls('x', false, kNeverDuringSending).Key(key::kEsc);

  SendToFile();

  EXPECT_TRUE(Showed("  File write error.  Press Esc.  "));
  EXPECT_EQ(edge.KeysLeft(), 0u);
  // After the failure the link is still there: what is not a regular file is not deleted.
  EXPECT_TRUE(fs::is_symlink("full"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WriteErrorTest,
                         testing::Values(WriteErrorCase{"LastBlock", 3},
                                         WriteErrorCase{"WhileSending", 400}),
                         [](const testing::TestParamInfo<WriteErrorCase>& param_info) {
                           return param_info.param.name;
                         });

struct CannotCreateCase {
  const char* name;
  std::string typed;
  std::string shown;
};

class CannotCreateTest : public SendToFileTest,
                         public testing::WithParamInterface<CannotCreateCase> {};

TEST_P(CannotCreateTest, ShowsTheNameAsTyped) {
  const CannotCreateCase& c = GetParam();
  fs::create_directory("folder");
  Start(NumberedLines(2));
  QueueSend('W', c.typed);
  edge.Key(key::kEsc);

  SendToFile();

  EXPECT_TRUE(Showed("  Cannot create " + c.shown + ".  Press Esc.  "));
  // The existing directory does not bring up the overwrite question; the failure is reported
  // before that.
  EXPECT_FALSE(Showed(" File already exists"));
  EXPECT_EQ(edge.KeysLeft(), 0u);
  EXPECT_TRUE(fs::is_empty("folder"));
  // A missing folder in the path is not created on the way.
  EXPECT_FALSE(fs::exists("missing"));
}

// An empty name and one of blanks alone are refused like a path that can't be opened, and the
// message repeats the blanks as typed.
INSTANTIATE_TEST_SUITE_P(
    Names, CannotCreateTest,
    testing::Values(CannotCreateCase{"Directory", "folder", "folder"},
                    CannotCreateCase{"MissingFolder", "missing/a.txt", "missing/a.txt"},
                    CannotCreateCase{"Empty", "", ""}, CannotCreateCase{"Blanks", "   ", "   "}),
    [](const testing::TestParamInfo<CannotCreateCase>& param_info) {
      return param_info.param.name;
    });

// A name that leads to a terminal (a pseudo-terminal's device, a link to it)
// cannot be created: no question, and not a byte reaches the terminal.
TEST_F(SendToFileTest, ATerminalIsNeverWrittenTo) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string device = ptsname(master);
  const int slave = open(device.c_str(), O_RDWR | O_NOCTTY);  // keeps the terminal there
  ASSERT_GE(slave, 0);
  fs::create_symlink(device, "terminal");
  for (const std::string& name : {device, std::string("terminal"), std::string("/dev/tty")}) {
    Start(NumberedLines(3));
    QueueSend('W', name);
    edge.Key(key::kEsc);

    SendToFile();

    EXPECT_TRUE(Showed("  Cannot create " + name + ".  Press Esc.  ")) << name;
    EXPECT_FALSE(Showed(" File already exists")) << name;
    EXPECT_EQ(edge.KeysLeft(), 0u) << name;
    EXPECT_TRUE(fs::is_symlink("terminal"));
    char byte = 0;
    EXPECT_EQ(read(master, &byte, 1), -1) << name << ": the terminal was sent text";
  }
  close(slave);
  close(master);
}

// Whatever stands under the name counts as existing and is overwritten only
// after the question: a file the reader may write but not read, and a link
// that leads nowhere yet (its target is what gets written). A directory does
// not count: it cannot be created.
TEST_F(SendToFileTest, AnythingUnderTheNameGetsTheOverwriteQuestion) {
  const struct {
    const char* name;
    uint8_t answer;
    const char* target;  // what is read back afterwards
    std::string contents;
  } cases[] = {
      {"write-only", 'N', "write-only", "old content"},
      {"write-only", 'Y', "write-only", NumberedFile(2)},
      {"dangling", 'N', "nowhere.txt", "<missing>"},
      {"dangling", 'Y', "nowhere.txt", NumberedFile(2)},
  };
  for (const auto& c : cases) {
    const std::string label = std::string(c.name) + " " + static_cast<char>(c.answer);
    fs::remove("write-only");
    fs::remove("dangling");
    fs::remove("nowhere.txt");
    WriteFile("write-only", "old content");
    fs::permissions("write-only", fs::perms::owner_write);
    fs::create_symlink("nowhere.txt", "dangling");
    edge.frames.clear();
    Start(NumberedLines(2));
    QueueSend('W', c.name);
    edge.Key(c.answer);

    SendToFile();

    EXPECT_TRUE(Showed(" File already exists, Overwrite? (Y/N) Y ")) << label;
    EXPECT_EQ(edge.KeysLeft(), 0u) << label;
    fs::permissions("write-only", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(FileBytes(c.target), c.contents) << label;
    EXPECT_TRUE(fs::is_symlink("dangling")) << label;
  }
}

// A device named by the user is written through and stays the device it was,
// also when the sending is abandoned. The node is the test's own (root only).
TEST_F(SendToFileTest, ADeviceIsWrittenThroughAndNeverReplaced) {
  if (geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
  struct stat null {};
  ASSERT_EQ(stat("/dev/null", &null), 0);
  ASSERT_EQ(mknod("null", S_IFCHR | 0666, null.st_rdev), 0);
  for (bool abandon : {false, true}) {
    Start(NumberedLines(abandon ? 500 : 3));
    QueueSend('W', "null");
    edge.Key('Y');
    if (abandon) edge.KeyAfterPolls(key::kEsc, false, 20);

    SendToFile();

    struct stat after {};
    ASSERT_EQ(lstat("null", &after), 0) << abandon;
    EXPECT_TRUE(S_ISCHR(after.st_mode)) << abandon;
    EXPECT_EQ(after.st_rdev, null.st_rdev) << abandon;
    EXPECT_FALSE(Showed("  File write error")) << abandon;
    EXPECT_FALSE(Showed("  Cannot create")) << abandon;
    EXPECT_EQ(edge.KeysLeft(), 0u) << abandon;
  }
}

TEST_F(SendToFileTest, NameIsOfferedAgainAfterSuccessAndAfterEsc) {
  Start(NumberedLines(2));
  QueueSend('W', "first.txt");
  SendToFile();
  // The name is kept in the output state, which lives on between calls and supplies the next
  // prompt.
  ASSERT_EQ(ToStdString(TheOutput().sendFileName), "first.txt");

  // A new name typed and then abandoned with Esc leaves the old one.
  edge.Key('W').Type("other").Key(key::kEsc);
  SendToFile();
  EXPECT_EQ(ToStdString(TheOutput().sendFileName), "first.txt");
  EXPECT_FALSE(fs::exists("other"));

  // The prompt of the first round also showed this name while it was typed. Without clearing the
  // frames the check below would pass on that old frame.
  edge.frames.clear();
  // Enter alone accepts the offered name, and since the file now exists the overwrite question
  // follows and needs the Y.
  edge.Key('W').Key(key::kEnter).Key('Y');
  SendToFile();
  EXPECT_TRUE(Showed(" Filename to send to: first.txt"));
  EXPECT_EQ(FileBytes("first.txt"), NumberedFile(2));
}

TEST_F(SendToFileTest, EscWhileSendingThroughALinkEmptiesItsTarget) {
  WriteFile("target.txt", "old content");
  fs::create_symlink("target.txt", "link.txt");
  Start(NumberedLines(500));
  QueueSend('W', "link.txt");
  edge.Key('Y').KeyAfterPolls(key::kEsc, false, 20);

  SendToFile();

  // A cancelled send through a link deletes neither the link nor its target. The target is left
  // empty, so no half-sent text remains.
  EXPECT_TRUE(fs::is_symlink("link.txt"));
  EXPECT_EQ(FileBytes("target.txt"), "");
}

// ---- FIFOs ----

constexpr unsigned kNeverWhileSending = 1000000;

// Lines of 255 characters: the fourth of them fills the first block, so the
// first write to the file comes after three key tests.
TestManuscript LongLines(unsigned count) {
  TestManuscript manuscript;
  // With its line end a line takes 257 bytes. After the 4 opening bytes, three lines make 775
  // bytes and four make 1032.
  for (unsigned n = 0; n < count; ++n) manuscript.lines.push_back(std::string(255, 'x'));
  return manuscript;
}

struct FifoCase {
  const char* name;
  bool read;  // a reader holds the FIFO open (never reading)
  std::chrono::milliseconds stallLimit;
  unsigned pollsBeforeEsc;  // key tests before the Esc shows
  std::string message;      // the message shown, or nothing
  bool asked;               // the overwrite question came
};

class SendToAFifoTest : public SendToFileTest, public testing::WithParamInterface<FifoCase> {};

TEST_P(SendToAFifoTest, NeverHoldsTheReader) {
  const FifoCase& c = GetParam();
  std::unique_ptr<StalledFifo> stalled;
  // Opening a FIFO for writing without blocking fails when nobody has it open for reading. The
  // stalled FIFO supplies that reader; the bare one leads to the "Cannot create" message.
  if (c.read) {
    stalled = std::make_unique<StalledFifo>("out.fifo");
    ASSERT_TRUE(stalled->ok());
  } else {
    ASSERT_EQ(mkfifo("out.fifo", 0600), 0);
  }
  Start(LongLines(40));
  TheOutput().stallLimit = c.stallLimit;
  QueueSend('W', "out.fifo");
  if (c.asked) edge.Key('Y');
  // With a poll count of 0 the Esc is there for the message at once. With 8 it shows after the
  // first write has begun to wait, and the largest count saves it for the write-error message.
  edge.KeyAfterPolls(key::kEsc, false, c.pollsBeforeEsc);

  SendToFile();

  EXPECT_EQ(Showed(" File already exists"), c.asked);
  if (c.message.empty()) {
    EXPECT_FALSE(Showed("  File write error"));
  } else {
    EXPECT_TRUE(Showed("  " + c.message + ".  Press Esc.  ")) << c.message;
  }
  EXPECT_EQ(edge.KeysLeft(), 0u);
  // The FIFO survives a cancelled and a failed send, where a regular file would be deleted after
  // Esc.
  EXPECT_TRUE(fs::is_fifo("out.fifo"));
  if (stalled) {
    EXPECT_EQ(stalled->Drain(), "");
  }
}

// The question is absent only in the first case: the open has already failed there, so there is
// nothing to ask about.
INSTANTIATE_TEST_SUITE_P(
    Fifos, SendToAFifoTest,
    testing::Values(FifoCase{"NobodyReadsIt", false, kStallLimit, 0, "Cannot create out.fifo",
                             false},
                    FifoCase{"EscWhileItTakesNothing", true, kStallLimit, 8, "", true},
                    FifoCase{"NothingTakenForTheStallLimit", true, std::chrono::milliseconds(0),
                             kNeverWhileSending, "File write error", true}),
    [](const testing::TestParamInfo<FifoCase>& param_info) { return param_info.param.name; });

TEST_F(SendToFileTest, KeyboardBreakWhileAFifoTakesNothingEndsTheProgram) {
  StalledFifo fifo("out.fifo");
  ASSERT_TRUE(fifo.ok());
  Start(LongLines(40));
  QueueSend('W', "out.fifo");
  // The break is queued behind the Y, so it arrives after the overwrite question, when the send is
  // under way.
  edge.Key('Y').Break();

  int status = 0;
  try {
    SendToFile();
  } catch (const ProgramEnd& end) {
    status = end.status;
  }

  EXPECT_EQ(status, 255);
  EXPECT_EQ(edge.farewell, "^C\n");
}

// Reads the FIFO until its writer has come and gone.
std::string ReadUntilTheEnd(int fd) {
  std::string all;
  char buffer[4096];
  for (;;) {
    pollfd readable{fd, POLLIN, 0};
    // Before a writer has opened the FIFO a read would return 0, just as it does at the end.
    // Waiting for poll to report something keeps the two apart. The loop has no limit of its own,
    // so a writer must come at some point.
    if (poll(&readable, 1, 1000) <= 0) continue;  // no writer yet
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) return all;
    if (n > 0) all.append(buffer, static_cast<size_t>(n));
  }
}

// The FIFO is opened before the overwrite question and kept open through it:
// its reader sees one writer, and the whole file, however often it fills.
TEST_F(SendToFileTest, AFifoThatIsReadGetsTheWholeFile) {
  ASSERT_EQ(mkfifo("out.fifo", 0600), 0);
  // The read end is opened before the send starts, since the send could not open a FIFO without a
  // reader.
  const int readEnd = open("out.fifo", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(readEnd, 0);
  std::string received;
  // The thread fills the string through a reference. The test may look at it only after the join,
  // and the string must outlive the thread.
  std::thread consumer([&] { received = ReadUntilTheEnd(readEnd); });
  TestManuscript manuscript = NumberedLines(2000);
  // Each line has 87 bytes besides its digits, which makes 180,897 bytes in all. The sender must
  // therefore wait for the reader again and again.
  manuscript.leftMargin = 80;  // about 180 KB, more than the FIFO holds
  Start(manuscript);
  QueueSend('W', "out.fifo");
  edge.Key('Y');

  SendToFile();
  // The reader returns when the writer has closed its end, so the join would hang if the send left
  // the FIFO open.
  consumer.join();
  close(readEnd);

  std::string expected = "\r\n\r\n";
  for (unsigned n = 1; n <= 2000; ++n)
    expected += std::string(80, ' ') + "Line " + std::to_string(n) + "\r\n";
  // Comparing inside EXPECT_TRUE keeps a failure down to the two sizes instead of printing both
  // long texts.
  EXPECT_TRUE(received == expected) << received.size() << " bytes of " << expected.size();
  EXPECT_FALSE(Showed("  File write error"));
}

}  // namespace
