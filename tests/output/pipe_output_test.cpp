// Pipe mode: the whole manuscript in the text-file form on a descriptor, the
// refusal for a manuscript that may not be sent to a file, and write errors.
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

class PipeOutputTest : public OutputTest {
 protected:
  // Runs pipe mode into a file; the file's bytes and the message text.
  int Run(std::string& output, std::string& message) {
    const int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int messages[2];
    EXPECT_EQ(pipe(messages), 0);
    const int status = SendManuscriptToStream(out, messages[1]);
    close(out);
    close(messages[1]);
    message = Drain(messages[0]);
    close(messages[0]);
    output = FileBytes("out.txt");
    return status;
  }
};

TEST_F(PipeOutputTest, WritesTheWholeManuscriptInTheFileForm) {
  TestManuscript manuscript = NumberedLines(300);  // well over one block
  manuscript.leftMargin = 2;
  manuscript.lines[0] =
      "\x06"
      "Title\x05 ~\xCD\xCD";
  manuscript.lines[1] = "";
  BindTestImage(manuscript);
  std::string expected = "\r\n\r\n  <Title> \xCD\xCD\r\n  \r\n";
  for (unsigned n = 3; n <= 300; ++n) expected += "  Line " + std::to_string(n) + "\r\n";

  std::string output, message;
  EXPECT_EQ(Run(output, message), 0);
  EXPECT_EQ(output, expected);
  EXPECT_EQ(message, "");
}

TEST_F(PipeOutputTest, OnlyManuscriptsThatMayBeSentToAFile) {
  for (uint8_t permissions : {0, 1, 2, 3}) {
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

TEST_F(PipeOutputTest, ClosedPipeEndsWithAFailureStatus) {
  BindTestImage(NumberedLines(2000));
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  EXPECT_NE(SendManuscriptToStream(ends[1]), 0);
  close(ends[1]);
}

TEST_F(PipeOutputTest, FullDeviceEndsWithAFailureStatus) {
  BindTestImage(NumberedLines(3));  // all of it in the last block
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  EXPECT_NE(SendManuscriptToStream(full), 0);
  close(full);
}

}  // namespace
