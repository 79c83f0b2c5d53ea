// Output that cannot be done, as the user meets it on the terminal: a file on
// a full disk, in a folder without write permission, under a name that is a
// folder, a FIFO nobody reads and one that takes nothing; a printer device
// that cannot be opened, one that fails in the middle of a job, one that
// takes nothing and one that is a terminal. Each time the reader says so on
// the bottom row (or lets Esc and the keyboard break through), goes on
// reading, and ends with the terminal as it found it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness/reader_dialogues.h"
#include "tests/reliability/reliability_fixture.h"
#include "tests/support/stalled_fifo.h"

namespace {

constexpr unsigned kBookLines = 300;  // about 6 KB of text

// T, the whole manuscript, then the file name typed and Enter.
void SendWholeBookTo(PtyProgram& reader, const std::string& name) {
  reader.Type("t");
  ASSERT_TRUE(reader.WaitForText("<W>hole manuscript"));
  reader.Type("w");
  ASSERT_TRUE(reader.WaitForText("Filename to send to:"));
  reader.Type(name + "\r");
}

// The message stands on the bottom row until Esc; then the status line is
// back and the reader still takes keys.
void ExpectMessageThenReading(PtyProgram& reader, const std::string& message) {
  const std::string shown = message + ".  Press Esc.";
  EXPECT_TRUE(reader.WaitUntil([&](const VtermScreen& s) {
    return s.RowText(s.rows()).find(shown) != std::string::npos;
  })) << BottomRow(reader);
  reader.Type(xterm::kEsc);
  // The status line is drawn again over the message.
  EXPECT_TRUE(reader.WaitUntil([&](const VtermScreen& s) {
    const std::string bottom = s.RowText(s.rows());
    return bottom.find(shown) == std::string::npos && bottom.find("<Q>uit") != std::string::npos;
  })) << BottomRow(reader);
  reader.Type(xterm::kDown);
  EXPECT_TRUE(
      reader.WaitUntil([](const VtermScreen& s) { return s.RowText(2).rfind("Line 2 ", 0) == 0; }));
}

// A key typed while the reader waits for output that does not go: Esc stops
// the output and the reader goes on; Ctrl-C ends it with status 255.
struct KeyWhileWaiting {
  const char* what;
  std::string_view key;
  bool ends;
};

constexpr KeyWhileWaiting kKeysWhileWaiting[] = {
    {"Esc", xterm::kEsc, false},
    {"Ctrl-C", xterm::kCtrlC, true},
};

// Types the key while `waiting` stands on the bottom row. Then the status
// line is back in its place and the reader takes keys, or the reader has
// ended after the keyboard break with the terminal given back.
void ExpectTheKeyAnswered(PtyProgram& reader, const KeyWhileWaiting& key,
                          const std::string& waiting) {
  ASSERT_TRUE(reader.WaitForText(waiting));
  reader.Type(key.key);
  if (key.ends) {
    EXPECT_EQ(reader.WaitForExit(), 255);
    EXPECT_EQ(reader.TerminalModes(), reader.TerminalModesAtStart());
    EXPECT_FALSE(reader.screen().alternateScreen());
    return;
  }
  EXPECT_TRUE(reader.WaitUntil([&](const VtermScreen& s) {
    const std::string bottom = s.RowText(s.rows());
    return bottom.find(waiting) == std::string::npos && bottom.find("<Q>uit") != std::string::npos;
  })) << BottomRow(reader);
  reader.Type(xterm::kDown);
  EXPECT_TRUE(
      reader.WaitUntil([](const VtermScreen& s) { return s.RowText(2).rfind("Line 2 ", 0) == 0; }));
  QuitAndExpectTerminalBack(reader);
}

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class FileOutput : public testing::Test {
 protected:
  void SetUp() override {
    reader_ = BindReader(folder_.path, "book", NumberedSource(kBookLines));
    ASSERT_FALSE(reader_.empty());
  }

  ScratchFolder folder_;
  std::string reader_;
};

TEST_F(FileOutput, AWritableFileGetsTheWholeBook) {
  PtyProgram reader({reader_});
  ASSERT_TRUE(WaitForPage(reader));
  const fs::path file = folder_.path / "book.out";
  SendWholeBookTo(reader, file.string());
  ASSERT_TRUE(WaitForPage(reader));
  reader.WaitQuiet();
  const std::string text = FileText(file);
  EXPECT_EQ(text.rfind("\r\n\r\nLine 1 of the book\r\n", 0), 0u);
  EXPECT_NE(text.find("Line 300 of the book\r\n"), std::string::npos);
  QuitAndExpectTerminalBack(reader);
}

TEST_F(FileOutput, ANameThatCannotBeCreatedIsReported) {
  fs::create_directory(folder_.path / "sub");
  const struct {
    const char* what;
    std::string name;
  } cases[] = {
      {"a folder", (folder_.path / "sub").string()},
      {"a folder, with a slash", (folder_.path / "sub").string() + "/"},
      {"the current folder", "."},
      {"a name in a missing folder", (folder_.path / "missing" / "book.out").string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PtyProgram reader({reader_});
    ASSERT_TRUE(WaitForPage(reader));
    SendWholeBookTo(reader, c.name);
    ExpectMessageThenReading(reader, "Cannot create " + c.name);
    QuitAndExpectTerminalBack(reader);
  }
  EXPECT_TRUE(fs::is_directory(folder_.path / "sub"));
  EXPECT_FALSE(fs::exists(folder_.path / "missing"));
}

// As root every folder is writable, so the reader then runs as nobody.
TEST_F(FileOutput, AFolderWithoutWritePermissionIsReported) {
  const fs::path locked = folder_.path / "locked";
  fs::create_directory(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  std::vector<std::string> command = {reader_};
  if (geteuid() == 0) {
    command.insert(command.begin(),
                   {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  }
  const std::string name = (locked / "book.out").string();
  PtyProgram reader(command);
  ASSERT_TRUE(WaitForPage(reader)) << reader.output();
  SendWholeBookTo(reader, name);
  ExpectMessageThenReading(reader, "Cannot create " + name);
  QuitAndExpectTerminalBack(reader);
  EXPECT_FALSE(fs::exists(locked / "book.out"));
}

// /dev/full takes the file's creation and refuses every write, as a full
// disk does.
TEST_F(FileOutput, ADeviceThatIsAlwaysFullGivesAWriteError) {
  PtyProgram reader({reader_});
  ASSERT_TRUE(WaitForPage(reader));
  SendWholeBookTo(reader, "/dev/full");
  ASSERT_TRUE(reader.WaitForText("File already exists, Overwrite? (Y/N) Y"));
  reader.Type("y");
  ExpectMessageThenReading(reader, "File write error");
  QuitAndExpectTerminalBack(reader);
}

// A real file system with room for less than the book: the first blocks
// reach the file, then the disk is full.
TEST_F(FileOutput, AFullDiskGivesAWriteErrorAndKeepsWhatWasWritten) {
  const fs::path disk = folder_.path / "disk";
  fs::create_directory(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=4k") != 0) {
    GTEST_SKIP() << "no small file system can be mounted here (needs root)";
  }
  struct Unmount {
    fs::path at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{disk};
  const fs::path file = disk / "book.out";
  {
    PtyProgram reader({reader_});
    ASSERT_TRUE(WaitForPage(reader));
    SendWholeBookTo(reader, file.string());
    ExpectMessageThenReading(reader, "File write error");
    QuitAndExpectTerminalBack(reader);
  }
  const std::string text = FileText(file);
  EXPECT_GT(text.size(), 0u);
  EXPECT_LE(text.size(), 4096u);
  EXPECT_EQ(text.rfind("\r\n\r\nLine 1 of the book\r\n", 0), 0u);
}

// A limit on the size of files the user may write (ulimit -f) stops the
// writes as a full disk does; it must not end the reader.
TEST_F(FileOutput, AFileSizeLimitGivesAWriteError) {
  const fs::path file = folder_.path / "book.out";
  PtyProgram reader({"/usr/bin/prlimit", "--fsize=2048", reader_});
  ASSERT_TRUE(WaitForPage(reader));
  SendWholeBookTo(reader, file.string());
  ExpectMessageThenReading(reader, "File write error");
  QuitAndExpectTerminalBack(reader);
  EXPECT_LE(FileText(file).size(), 2048u);
}

// The FIFO's reader holds it open and reads nothing: the sending waits for it
// with the progress line up, and the keys still work.
TEST_F(FileOutput, AFifoThatTakesNothingLeavesTheKeysWorking) {
  for (const KeyWhileWaiting& key : kKeysWhileWaiting) {
    SCOPED_TRACE(key.what);
    const fs::path name = folder_.path / ("stalled." + std::to_string(&key - kKeysWhileWaiting));
    StalledFifo fifo(name);
    ASSERT_TRUE(fifo.ok());
    PtyProgram reader({reader_});
    ASSERT_TRUE(WaitForPage(reader));
    SendWholeBookTo(reader, name.string());
    ASSERT_TRUE(reader.WaitForText("File already exists, Overwrite? (Y/N) Y"));
    reader.Type("y");
    ExpectTheKeyAnswered(reader, key, " . . . sending text to ");
    EXPECT_EQ(fifo.Drain(), "");
    EXPECT_TRUE(fs::is_fifo(name));
  }
}

// Nobody holds the FIFO open for reading: it cannot be created, and that is
// said at once, without asking whether to overwrite it.
TEST_F(FileOutput, AFifoThatNobodyReadsCannotBeCreated) {
  const fs::path name = folder_.path / "unread";
  ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
  PtyProgram reader({reader_});
  ASSERT_TRUE(WaitForPage(reader));
  SendWholeBookTo(reader, name.string());
  ExpectMessageThenReading(reader, "Cannot create " + name.string());
  EXPECT_EQ(reader.output().find("File already exists"), std::string::npos);
  QuitAndExpectTerminalBack(reader);
  EXPECT_TRUE(fs::is_fifo(name));
}

// ---- The printer ----

TEST(Printer, ADeviceThatCannotBeOpenedIsNotReady) {
  ScratchFolder folder;
  const struct {
    const char* what;
    std::string device;
  } cases[] = {
      {"a missing device", (folder.path / "missing" / "lp0").string()},
      {"a folder", folder.path.string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string book =
        BindReader(folder.path, "book", NumberedSource(kBookLines), {"--printer", c.device});
    ASSERT_FALSE(book.empty());
    PtyProgram reader({book});
    ASSERT_TRUE(WaitForPage(reader));
    reader.Type("p");
    ExpectMessageThenReading(reader, "Printer not ready");
    QuitAndExpectTerminalBack(reader);
  }
}

// A terminal is never the printer: the book's bytes and the printer commands
// would go raw to the screen.
TEST(Printer, ATerminalIsNotReady) {
  ScratchFolder folder;
  const std::string book =
      BindReader(folder.path, "book", NumberedSource(kBookLines), {"--printer", "/dev/tty"});
  ASSERT_FALSE(book.empty());
  PtyProgram reader({book});
  ASSERT_TRUE(WaitForPage(reader));
  reader.Type("p");
  ExpectMessageThenReading(reader, "Printer not ready");
  EXPECT_EQ(reader.output().find("<E>pson"), std::string::npos);
  QuitAndExpectTerminalBack(reader);
}

// The printer is a FIFO whose reader reads nothing (a printer gone off line):
// the job waits for it with the banner up, and the keys still work.
TEST(Printer, APrinterThatTakesNothingLeavesTheKeysWorking) {
  for (const KeyWhileWaiting& key : kKeysWhileWaiting) {
    SCOPED_TRACE(key.what);
    ScratchFolder folder;
    const fs::path device = folder.path / "lp";
    StalledFifo fifo(device);
    ASSERT_TRUE(fifo.ok());
    const std::string book =
        BindReader(folder.path, "book", NumberedSource(kBookLines), {"--printer", device.string()});
    ASSERT_FALSE(book.empty());
    PtyProgram reader({book});
    ASSERT_TRUE(WaitForPage(reader));
    ASSERT_EQ(PrintWholeManuscript(reader, 'e', 'n'), "");
    ExpectTheKeyAnswered(reader, key, "PRINTING (press Esc to cancel)");
    EXPECT_EQ(fifo.Drain(), "");
  }
}

TEST(Printer, ADeviceThatRefusesEveryWriteStopsTheJob) {
  ScratchFolder folder;
  const std::string book =
      BindReader(folder.path, "book", NumberedSource(kBookLines), {"--printer", "/dev/full"});
  ASSERT_FALSE(book.empty());
  PtyProgram reader({book});
  ASSERT_TRUE(WaitForPage(reader));
  ASSERT_EQ(PrintWholeManuscript(reader, 'e', 'n'), "");
  ExpectMessageThenReading(reader, "Printer not ready");
  QuitAndExpectTerminalBack(reader);
}

// The printer is a pipe whose other end goes away while the reader waits
// between two pages: the next write fails, and the reader must neither die
// of it nor leave the terminal in its own modes.
TEST(Printer, APrinterThatGoesAwayMidJobIsReportedAndTheReaderGoesOn) {
  ScratchFolder folder;
  const fs::path pipePath = folder.path / "lp";
  ASSERT_EQ(mkfifo(pipePath.c_str(), 0600), 0);
  int printerEnd = open(pipePath.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(printerEnd, 0);
  const std::string book =
      BindReader(folder.path, "book", NumberedSource(kBookLines), {"--printer", pipePath.string()});
  ASSERT_FALSE(book.empty());
  PtyProgram reader({book});
  ASSERT_TRUE(WaitForPage(reader));
  ASSERT_EQ(PrintWholeManuscript(reader, 'e', 'y'), "");
  ASSERT_TRUE(reader.WaitForText("Continue with next page"));

  std::string printed;
  char buffer[4096];
  for (ssize_t n; (n = read(printerEnd, buffer, sizeof buffer)) > 0;) {
    printed.append(buffer, static_cast<size_t>(n));
  }
  close(printerEnd);  // the printer is gone
  EXPECT_NE(printed.find("Line 54 of the book"), std::string::npos);
  EXPECT_EQ(printed.find("Line 55 of the book"), std::string::npos);

  reader.Type("y");
  ExpectMessageThenReading(reader, "Printer not ready");
  QuitAndExpectTerminalBack(reader);
}

}  // namespace
